// Copying the screen into the mailbox and composing a picture taken from it.
#include "realtime/frame_mailbox.h"

#include <algorithm>
#include <utility>

#include "host_output/compositor.h"

namespace velmo {

// Copies the screen under a lock into a single pending slot, so a picture not taken in time is
// replaced by the next.
bool ScreenPicture::hasBlinking() const {
    return std::any_of(text.cells().begin(), text.cells().end(),
                       [](const TextCell& cell) { return isBlinking(cell.colour); });
}

void composePicture(const ScreenPicture& picture, const GlyphSource& glyphs, bool blinkVisible,
                    std::uint32_t* rgbOut) {
    static const GraphicsScreen switchedOff;
    composeFrame(picture.text, picture.graphicsShown ? picture.graphics : switchedOff, glyphs,
                 blinkVisible, rgbOut);
}

void FrameMailbox::post(const ScreenServices& screen) {
    {
        std::lock_guard lock(mutex_);
        pending_.text = screen.text();
        pending_.graphics = screen.graphics();
        pending_.graphicsShown = screen.graphicsShown();
        fresh_ = true;
    }
    // Called with the lock released, so a callback that leads straight to take does not wait on
    // it.
    if (posted_) posted_();
}

bool FrameMailbox::take(ScreenPicture& picture) {
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    // The caller's old picture becomes the pending one; that is harmless because fresh_ is cleared
    // and post overwrites each of its fields.
    std::swap(picture, pending_);
    fresh_ = false;
    return true;
}

}  // namespace velmo
