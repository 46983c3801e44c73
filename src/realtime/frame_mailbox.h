// Pictures of the screen handed from the game thread to the window thread: the game thread
// copies the screen at moments of its own choosing, the window thread composes and shows the
// newest copy. Neither ever reads what the other is changing.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "host_output/glyph_source.h"
#include "platform/graphics_screen.h"
#include "platform/screen_services.h"
#include "platform/text_screen.h"

namespace velmo {

struct ScreenPicture {
    TextScreen text;
    GraphicsScreen graphics;
    bool graphicsShown = true;

    // Whether any cell blinks, so that the picture changes when the blink phase turns.
    bool hasBlinking() const;
};

// The picture as the monitor shows it: kFramePixels pixels of 0x00RRGGBB.
void composePicture(const ScreenPicture& picture, const GlyphSource& glyphs, bool blinkVisible,
                    std::uint32_t* rgbOut);

class FrameMailbox {
public:
    // `posted` is called on the game thread after each post, to wake the window thread.
    explicit FrameMailbox(std::function<void()> posted) : posted_(std::move(posted)) {}

    // Game thread: a copy of the screen as it is now.
    void post(const ScreenServices& screen);
    // Window thread: the newest picture into `picture`, if one came since the last take.
    bool take(ScreenPicture& picture);

private:
    std::function<void()> posted_;
    std::mutex mutex_;
    ScreenPicture pending_;
    bool fresh_ = false;
};

}  // namespace velmo
