// The window on the screen: SDL's window and its surface, the 640x400 picture scaled onto it as
// large as fits and centred. Only the part of the window that changed is redrawn and sent, which
// keeps the cost low even where all drawing is done by the processor.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/program_clock.h"
#include "realtime/picture_layout.h"
#include "window/picture_scaler.h"

namespace velmo {

// A window that cannot be opened; the message says why.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DisplaySettings {
    int scale = 2;
    bool monitorAspect = false;
    bool fullscreen = false;
    bool integerScaling = false;
    // The window's size and place from the last run; the scale's size, centred, without them.
    std::optional<WindowSize> size;
    std::optional<std::pair<int, int>> position;
};

class SdlDisplay {
public:
    // Needs SDL's video started; throws DisplayError.
    SdlDisplay(const std::string& title, const DisplaySettings& settings);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Shows kFramePixels pixels of 0x00RRGGBB, sending only what differs from the last picture.
    void show(const std::uint32_t* rgb);
    // The window's size or contents were lost: the next picture is drawn whole.
    void invalidate() { whole_ = true; }
    // Told of the window's events until the window manager's frame is known: the first window is
    // then placed so that its frame too lies within the usable desktop.
    void fitFrame();
    void toggleFullscreen();
    bool fullscreen() const;
    // Where the window is and how large, while it is not fullscreen.
    WindowGeometry geometry() const;
    void setTitle(const std::string& title);
    // One refresh of the display the window is on.
    Nanoseconds frameInterval() const;

private:
    bool prepareSurface();
    void drawArea(const PictureRect& area);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool monitorAspect_;
    bool integerScaling_;
    // Whether a window manager grants fullscreen; without one the window covers the display
    // itself (covering_), and windowed_ is where it goes back to.
    bool managed_ = true;
    bool covering_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
    // The first window's settings until its frame has been fitted on the desktop.
    std::optional<DisplaySettings> unframed_;
    bool whole_ = true;
    PictureRect place_;
    std::unique_ptr<PictureScaler> scaler_;
    std::vector<std::uint32_t> shown_;
    // For a surface that is not 32-bit 0x00RRGGBB: the scaled picture, converted when sent.
    std::vector<std::uint32_t> staging_;
};

}  // namespace velmo
