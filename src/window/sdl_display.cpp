// Opening the window and putting the picture on it.
#include "window/sdl_display.h"

#include "host_output/compositor.h"

namespace velmo {
namespace {

constexpr int kAssumedRefreshRate = 60;

std::string sdlProblem(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

bool isXrgb(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000u && format.Gmask == 0x00FF00u &&
           format.Bmask == 0x0000FFu;
}

}  // namespace

SdlDisplay::SdlDisplay(const std::string& title, const DisplaySettings& settings)
    : monitorAspect_(settings.monitorAspect), shown_(kFramePixels, 0) {
    // On X11 the surface is sent straight to the server; through OpenGL it would cost far more
    // where the drawing is done in software.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const WindowSize size = initialWindowSize(settings.scale, settings.monitorAspect);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, flags);
    if (!window_) throw DisplayError(sdlProblem("cannot open the window"));
    if (!prepareSurface()) {
        const std::string problem = sdlProblem("cannot draw in the window");
        SDL_DestroyWindow(window_);
        throw DisplayError(problem);
    }
    SDL_SetWindowMinimumSize(window_, kFrameWidth / 2, kFrameHeight / 2);
}

SdlDisplay::~SdlDisplay() {
    SDL_DestroyWindow(window_);
}

// The window's surface as it is now, and the picture's place on it.
bool SdlDisplay::prepareSurface() {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    place_ = fitPicture(surface_->w, surface_->h, monitorAspect_);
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
    PixelArea changed;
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
    const PixelArea area = scaler_->reach(changed);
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
void SdlDisplay::drawArea(const PixelArea& area) {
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

void SdlDisplay::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    whole_ = true;
}

void SdlDisplay::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

Nanoseconds SdlDisplay::frameInterval() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    int rate = kAssumedRefreshRate;
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
        rate = mode.refresh_rate;
    }
    return 1'000'000'000 / rate;
}

}  // namespace velmo
