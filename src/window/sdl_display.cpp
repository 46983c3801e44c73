// Opening the window and putting the picture on it.
#include "window/sdl_display.h"

#include <algorithm>

#include "host_output/compositor.h"
#include "window/window_manager.h"

namespace velmo {
namespace {

// Opens an SDL window that fits the desktop and draws the picture on its surface. show() compares
// each picture with the copy in shown_, then scales and sends only the part that differs. When
// whole_ is set it first fetches the surface again, refits the picture and repaints everything.
// Resizing makes SDL's old surface invalid, so toggleFullscreen() sets whole_ itself, and the
// owner must call invalidate() after other size changes.
constexpr int kAssumedRefreshRate = 60;

std::string sdlProblem(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// True when the scaler can write its pixels straight into the surface. The alpha mask is not
// looked at, so a 32-bit format with alpha in the top byte passes too.
bool isXrgb(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000u && format.Gmask == 0x00FF00u &&
           format.Bmask == 0x0000FFu;
}

// Room kept around the window for its borders and title bar, which SDL cannot tell before the
// window exists.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;
constexpr int kTitleBarAllowance = 32;

// The desktop the window may use: the first display less its panels and docks.
SDL_Rect usableDesktop() {
    SDL_Rect usable{0, 0, 0, 0};
    // Without usable bounds the whole display is taken; firstWindow() treats a size of zero as an
    // unknown desktop.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        SDL_GetDisplayBounds(0, &usable);
    }
    return usable;
}

// The first window: the saved size or the scale's, no larger than the usable desktop, at the
// saved place when that is on the desktop, otherwise centred on it with its title bar in reach.
SDL_Rect firstWindow(const DisplaySettings& settings) {
    const SDL_Rect usable = usableDesktop();
    WindowSize size;
    if (settings.size) {
        size = *settings.size;
    } else if (usable.w > 0 && usable.h > 0) {
        size = fittingWindow(settings.scale, settings.monitorAspect, settings.integerScaling,
                             usable.w, usable.h, kFrameAllowanceWidth, kFrameAllowanceHeight);
    } else {
        size = initialWindowSize(settings.scale, settings.monitorAspect);
    }
    // Leaves room for the title bar: a saved 2560x1440 on a usable 1920x1040 becomes 1920x1008.
    if (usable.w > 0 && usable.h > 0) {
        size.width = std::min(size.width, usable.w);
        size.height = std::min(size.height, usable.h - kTitleBarAllowance);
    }
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height};
    if (usable.w <= 0 || usable.h <= 0) return place;
    // Checked with the clipped size, and the whole window must fit: 1280 wide at x = 700 ends at
    // 1980, past a 1920 desktop, so it is centred instead.
    const bool savedOnDesktop = settings.position && settings.position->first >= usable.x &&
                                settings.position->second >= usable.y &&
                                settings.position->first + size.width <= usable.x + usable.w &&
                                settings.position->second + size.height <= usable.y + usable.h;
    if (savedOnDesktop) {
        place.x = settings.position->first;
        place.y = settings.position->second;
    } else {
        place.x = usable.x + (usable.w - size.width) / 2;
        // Centres the window together with its title bar: 800 high on a usable 1040 starts 136
        // down, and one clipped to 1008 starts exactly 32 down.
        place.y = usable.y +
                  std::max((usable.h - size.height + kTitleBarAllowance) / 2, kTitleBarAllowance);
    }
    return place;
}

// The window as placed, and the frame the window manager has put around it: a window whose
// frame reaches off the usable desktop is made to fit the room the frame leaves and centred in
// it, frame and all. False while the frame is not known yet, or when the window had to be moved
// and is to be looked at again.
bool fitFrameOnDesktop(SDL_Window* window, const DisplaySettings& settings) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return true;
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return false;
    const SDL_Rect usable = usableDesktop();
    const int roomWidth = usable.w - left - right;
    const int roomHeight = usable.h - top - bottom;
    if (roomWidth <= 0 || roomHeight <= 0) return true;
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GetWindowPosition(window, &x, &y);
    if (width > roomWidth || height > roomHeight) {
        const WindowSize fit =
            fittingWindow(settings.scale, settings.monitorAspect, settings.integerScaling, usable.w,
                          usable.h, left + right, top + bottom);
        width = std::min(fit.width, roomWidth);
        height = std::min(fit.height, roomHeight);
        SDL_SetWindowSize(window, width, height);
    }
    const bool inside = x - left >= usable.x && y - top >= usable.y &&
                        x + width + right <= usable.x + usable.w &&
                        y + height + bottom <= usable.y + usable.h;
    // A window manager that places the window after this look does not have the last word.
    if (!inside) {
        SDL_SetWindowPosition(window, usable.x + left + (roomWidth - width) / 2,
                              usable.y + top + (roomHeight - height) / 2);
    }
    return inside;
}

}  // namespace

SdlDisplay::SdlDisplay(const std::string& title, const DisplaySettings& settings)
    : monitorAspect_(settings.monitorAspect),
      integerScaling_(settings.integerScaling),
      shown_(kFramePixels, 0) {
    // On X11 the surface is sent straight to the server; through OpenGL it would cost far more
    // where the drawing is done in software.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const SDL_Rect place = firstWindow(settings);
    window_ =
        SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE);
    if (!window_) throw DisplayError(sdlProblem("cannot open the window"));
    if (!prepareSurface()) {
        const std::string problem = sdlProblem("cannot draw in the window");
        SDL_DestroyWindow(window_);
        throw DisplayError(problem);
    }
    SDL_SetWindowMinimumSize(window_, kFrameWidth / 2, kFrameHeight / 2);
    managed_ = hasWindowManager(window_);
    // Only a window manager frames the window, and it tells the frame once it has put it on.
    if (managed_ && !settings.fullscreen) unframed_ = settings;
    if (settings.fullscreen) toggleFullscreen();
}

SdlDisplay::~SdlDisplay() {
    SDL_DestroyWindow(window_);
}

// The window's surface as it is now, and the picture's place on it.
bool SdlDisplay::prepareSurface() {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    place_ = fitPicture(surface_->w, surface_->h, monitorAspect_, integerScaling_);
    if (place_.width <= 0 || place_.height <= 0) return true;
    if (!scaler_ || scaler_->width() != place_.width || scaler_->height() != place_.height) {
        scaler_ = std::make_unique<PictureScaler>(place_.width, place_.height);
    }
    if (!isXrgb(*surface_->format)) {
        staging_.assign(static_cast<std::size_t>(place_.width) * place_.height, 0);
    }
    return true;
}

void SdlDisplay::show(const std::uint32_t* rgb) {
    PictureRect changed;
    if (whole_) {
        changed = {0, 0, kFrameWidth, kFrameHeight};
    } else {
        changed = changedArea(shown_.data(), rgb);
    }
    std::copy(rgb, rgb + kFramePixels, shown_.begin());
    if (changed.empty()) return;
    if (whole_) {
        if (!prepareSurface()) return;
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    }
    if (!scaler_ || place_.width <= 0) return;
    const PictureRect area = scaler_->reach(changed);
    drawArea(area);
    if (whole_) {
        SDL_UpdateWindowSurface(window_);
    } else {
        const SDL_Rect rect{place_.x + area.x, place_.y + area.y, area.width, area.height};
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
    whole_ = false;
}

// Scales `area` of the picture's place onto the surface.
void SdlDisplay::drawArea(const PictureRect& area) {
    if (area.empty()) return;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    auto* pixels = static_cast<std::uint8_t*>(surface_->pixels);
    if (isXrgb(*surface_->format)) {
        auto* origin =
            reinterpret_cast<std::uint32_t*>(pixels + place_.y * surface_->pitch) + place_.x;
        scaler_->draw(shown_.data(), area, origin, surface_->pitch / 4);
    } else {
        scaler_->draw(shown_.data(), area, staging_.data(), place_.width);
        const std::uint32_t* from = staging_.data() + area.y * place_.width + area.x;
        std::uint8_t* to = pixels + (place_.y + area.y) * surface_->pitch +
                           (place_.x + area.x) * surface_->format->BytesPerPixel;
        SDL_ConvertPixels(area.width, area.height, SDL_PIXELFORMAT_RGB888, from, place_.width * 4,
                          surface_->format->format, to, surface_->pitch);
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

void SdlDisplay::fitFrame() {
    if (unframed_ && fitFrameOnDesktop(window_, *unframed_)) unframed_.reset();
}

void SdlDisplay::toggleFullscreen() {
    whole_ = true;
    if (managed_) {
        SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Nobody grants fullscreen: the window itself covers its display, and goes back after.
    if (covering_) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        covering_ = false;
        return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{0, 0, 0, 0};
    const int index = SDL_GetWindowDisplayIndex(window_);
    // Without bounds the window stays as it is and covering_ stays false, so the next toggle tries
    // again.
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0) return;
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    covering_ = true;
}

bool SdlDisplay::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test finds
    // both kinds.
    return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowGeometry SdlDisplay::geometry() const {
    WindowGeometry where;
    SDL_GetWindowPosition(window_, &where.x, &where.y);
    SDL_GetWindowSize(window_, &where.width, &where.height);
    return where;
}

void SdlDisplay::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

Nanoseconds SdlDisplay::frameInterval() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    int rate = kAssumedRefreshRate;
    // SDL reports a rate of 0 when it is unknown; the assumed rate then avoids dividing by zero
    // and gives 16,666,666 ns.
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
        rate = mode.refresh_rate;
    }
    return 1'000'000'000 / rate;
}

}  // namespace velmo
