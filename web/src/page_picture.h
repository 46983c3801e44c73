// The picture in the page's canvas: the newest picture of the screen the game handed over,
// composed with the system font, the player's layer drawn over it, and drawn when it is new, when
// the blink phase turns or when the layer changes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host_output/glyph_source.h"
#include "page_words.h"
#include "realtime/frame_mailbox.h"
#include "realtime/overlay.h"
#include "realtime/real_time.h"

namespace velmo {

class PagePicture {
public:
    // Blinking text is shown and hidden in turn, as in the window.
    static constexpr Nanoseconds kBlinkHalfCycle = 450'000'000;

    PagePicture(const GlyphSource& glyphs, const RealTime& realTime, const Overlay& overlay);

    FrameMailbox& mailbox() { return mailbox_; }

    // At a frame: draws what has changed.
    void update();
    // When the picture changes by itself next (its blinking text's turn), if it does.
    std::optional<Nanoseconds> nextChange() const;
    // Draws the last picture with its blinking text shown, as a headless screenshot has it.
    void showStill();
    // The game's picture as shown now, without the player's layer, handed to the page to save.
    void saveScreenshot();

private:
    bool blinkVisible() const;
    void draw(bool blinkVisible);
    void show(const std::vector<std::uint32_t>& rgb);
    static void toRgba(const std::uint32_t* rgb, std::size_t pixels, std::uint8_t* rgba);

    const GlyphSource& glyphs_;
    const RealTime& realTime_;
    const Overlay& overlay_;
    FrameMailbox mailbox_;
    ScreenPicture picture_;
    PageWords words_;
    // The picture last composed.
    ScreenPicture composed_;
    bool composedOnce_ = false;
    bool havePicture_ = false;
    bool blinking_ = false;
    bool shownBlink_ = true;
    bool still_ = false;
    std::uint64_t overlayLook_ = 0;
    std::vector<std::uint32_t> rgb_;
    // The picture with the player's layer over it.
    std::vector<std::uint32_t> shown_;
    // What the canvas shows, and as the canvas takes it.
    std::vector<std::uint32_t> canvas_;
    bool canvasDrawn_ = false;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace velmo
