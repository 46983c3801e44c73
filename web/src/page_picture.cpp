// Composing the screen's pictures into the canvas.
#include "page_picture.h"

#include <algorithm>

#include "host_output/compositor.h"
#include "page_bridge.h"

namespace velmo {

// Takes the game's newest picture from a mailbox, composes it and hands the page the rows that
// changed. update draws only when the picture, the blink phase or the overlay's look differs from
// what draw last noted; showStill draws at once and stops the blinking until another picture
// comes. The composed picture in rgb_ stays free of the overlay, which is drawn on a copy, so
// screenshots show the game alone. canvas_ mirrors what the page has, and show compares against
// it.
PagePicture::PagePicture(const GlyphSource& glyphs, const RealTime& realTime,
                         const Overlay& overlay)
    : glyphs_(glyphs),
      realTime_(realTime),
      overlay_(overlay),
      mailbox_(nullptr),
      rgb_(kFramePixels, 0),
      canvas_(kFramePixels, 0),
      rgba_(kFramePixels * 4, 0) {}

namespace {

bool samePicture(const ScreenPicture& a, const ScreenPicture& b) {
    if (a.graphicsShown != b.graphicsShown || a.text.cells() != b.text.cells() ||
        a.graphics.pixels() != b.graphics.pixels()) {
        return false;
    }
    // The palette counts too: changing an entry recolours the screen while the pixels stay equal.
    for (int entry = 0; entry < GraphicsScreen::kColours; ++entry) {
        if (a.graphics.palette(entry) != b.graphics.palette(entry)) return false;
    }
    return true;
}

}  // namespace

bool PagePicture::blinkVisible() const {
    // The phase follows from the clock alone: at 2.5 half cycles the division gives 2, even and
    // visible; at 3.2 it gives 3, hidden.
    return realTime_.now() / kBlinkHalfCycle % 2 == 0;
}

void PagePicture::update() {
    bool dirty = false;
    if (mailbox_.take(picture_)) {
        havePicture_ = true;
        words_.follow(picture_.text);
        blinking_ = picture_.hasBlinking();
        // A new picture ends the stillness set by showStill, so its blinking runs again.
        still_ = false;
        // The game draws the reel window again at every pass, the same while the reels stand.
        dirty = !composedOnce_ || !samePicture(picture_, composed_);
    }
    // Compared with the phase last drawn, so a blinking picture is redrawn once per change of
    // phase, however often update is called.
    if (blinking_ && !still_ && blinkVisible() != shownBlink_) dirty = true;
    if (overlay_.look(realTime_.now()) != overlayLook_) dirty = true;
    if (dirty) draw(still_ || blinkVisible());
}

std::optional<Nanoseconds> PagePicture::nextChange() const {
    if (!blinking_ || still_) return std::nullopt;
    // The start of the next half cycle, strictly later than now: both 2.5 and 2 half cycles give
    // 3.
    return (realTime_.now() / kBlinkHalfCycle + 1) * kBlinkHalfCycle;
}

void PagePicture::showStill() {
    // A picture still waiting is taken first, so that the screen left standing is the latest one.
    if (mailbox_.take(picture_)) {
        havePicture_ = true;
        words_.follow(picture_.text);
    }
    still_ = true;
    draw(true);
}

void PagePicture::saveScreenshot() {
    // Until a picture has come, rgb_ holds only its initial zeros.
    if (!havePicture_) return;
    std::vector<std::uint8_t> rgba(kFramePixels * 4);
    toRgba(rgb_.data(), kFramePixels, rgba.data());
    velmo_save_screenshot(rgba.data());
}

void PagePicture::draw(bool blinkVisible) {
    shownBlink_ = blinkVisible;
    // Before the first picture the overlay can still be shown, over the black that rgb_ starts
    // with.
    if (havePicture_) {
        composePicture(picture_, glyphs_, blinkVisible, rgb_.data());
        composed_ = picture_;
        composedOnce_ = true;
    }
    // Read once, so that the look noted, the test and the drawing all speak of the same moment.
    const Nanoseconds now = realTime_.now();
    overlayLook_ = overlay_.look(now);
    if (overlay_.shows(now)) {
        shown_ = rgb_;
        overlay_.draw(shown_.data(), glyphs_, now);
        show(shown_);
    } else {
        show(rgb_);
    }
}

// Only the rows that differ from the canvas's are handed over: the reels turning change a band
// of the screen, and the rest is neither converted nor copied nor drawn again.
void PagePicture::show(const std::vector<std::uint32_t>& rgb) {
    constexpr std::size_t kWidth = kFrameWidth;
    const auto rowDiffers = [&](std::size_t row) {
        // Until something has been handed over, the canvas's content is unknown, so every row
        // counts as different and the first picture goes out whole.
        return !canvasDrawn_ ||
               !std::equal(rgb.begin() + static_cast<std::ptrdiff_t>(row * kWidth),
                           rgb.begin() + static_cast<std::ptrdiff_t>((row + 1) * kWidth),
                           canvas_.begin() + static_cast<std::ptrdiff_t>(row * kWidth));
    };
    // Narrows to one band from the first to the last differing row: changes in rows 100 and 149
    // give top 100 and bottom 150, and the equal rows between them go along.
    std::size_t top = 0;
    std::size_t bottom = kFrameHeight;
    while (top < bottom && !rowDiffers(top)) ++top;
    while (bottom > top && !rowDiffers(bottom - 1)) --bottom;
    if (top == bottom) return;
    const std::size_t first = top * kWidth;
    const std::size_t count = (bottom - top) * kWidth;
    // The mirror must follow each handover, or the next comparison would be made against rows the
    // page no longer shows.
    std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>(first), count,
                canvas_.begin() + static_cast<std::ptrdiff_t>(first));
    canvasDrawn_ = true;
    // The band is written at its own place in the full-size buffer, since the page gets the whole
    // picture and is told which rows to draw.
    toRgba(rgb.data() + first, count, rgba_.data() + first * 4);
    velmo_show_picture(rgba_.data(), static_cast<int>(top), static_cast<int>(bottom - top));
}

void PagePicture::toRgba(const std::uint32_t* rgb, std::size_t pixels, std::uint8_t* rgba) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t pixel = rgb[i];
        // Red is in bits 16 to 23: 0xFF8000 becomes the bytes FF 80 00, with FF after them for
        // full opacity.
        rgba[i * 4] = static_cast<std::uint8_t>(pixel >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        rgba[i * 4 + 3] = 0xFF;
    }
}

}  // namespace velmo
