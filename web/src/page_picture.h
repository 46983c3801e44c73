// The picture in the page's canvas: the newest picture of the screen the game handed over,
// composed with the system font and drawn when it is new or when the blink phase turns.
#pragma once

#include <cstdint>
#include <vector>

#include "host_output/glyph_source.h"
#include "realtime/frame_mailbox.h"
#include "realtime/real_time.h"

namespace velmo {

class PagePicture {
public:
    // Blinking text is shown and hidden in turn, as in the window.
    static constexpr Nanoseconds kBlinkHalfCycle = 450'000'000;

    PagePicture(const GlyphSource& glyphs, const RealTime& realTime);

    FrameMailbox& mailbox() { return mailbox_; }

    // At a frame: draws what has changed.
    void update();
    // Draws the last picture with its blinking text shown, as a headless screenshot has it.
    void showStill();

private:
    bool blinkVisible() const;
    void draw(bool blinkVisible);

    const GlyphSource& glyphs_;
    const RealTime& realTime_;
    FrameMailbox mailbox_;
    ScreenPicture picture_;
    bool havePicture_ = false;
    bool blinking_ = false;
    bool shownBlink_ = true;
    bool still_ = false;
    std::vector<std::uint32_t> rgb_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace velmo
