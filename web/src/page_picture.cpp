// Composing the screen's pictures into the canvas.
#include "page_picture.h"

#include "host_output/compositor.h"
#include "page_bridge.h"

namespace velmo {

PagePicture::PagePicture(const GlyphSource& glyphs, const RealTime& realTime,
                         const Overlay& overlay)
    : glyphs_(glyphs),
      realTime_(realTime),
      overlay_(overlay),
      mailbox_(nullptr),
      rgb_(kFramePixels, 0),
      rgba_(kFramePixels * 4, 0) {}

bool PagePicture::blinkVisible() const {
    return realTime_.now() / kBlinkHalfCycle % 2 == 0;
}

void PagePicture::update() {
    bool dirty = false;
    if (mailbox_.take(picture_)) {
        havePicture_ = true;
        blinking_ = picture_.hasBlinking();
        still_ = false;
        dirty = true;
    }
    if (blinking_ && !still_ && blinkVisible() != shownBlink_) dirty = true;
    if (overlay_.look(realTime_.now()) != overlayLook_) dirty = true;
    if (dirty) draw(still_ || blinkVisible());
}

std::optional<Nanoseconds> PagePicture::nextChange() const {
    if (!blinking_ || still_) return std::nullopt;
    return (realTime_.now() / kBlinkHalfCycle + 1) * kBlinkHalfCycle;
}

void PagePicture::showStill() {
    if (mailbox_.take(picture_)) havePicture_ = true;
    still_ = true;
    draw(true);
}

void PagePicture::saveScreenshot() {
    if (!havePicture_) return;
    toRgba(rgb_);
    velmo_save_screenshot(rgba_.data());
}

void PagePicture::draw(bool blinkVisible) {
    shownBlink_ = blinkVisible;
    if (havePicture_) composePicture(picture_, glyphs_, blinkVisible, rgb_.data());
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

void PagePicture::show(const std::vector<std::uint32_t>& rgb) {
    toRgba(rgb);
    velmo_show_picture(rgba_.data());
}

void PagePicture::toRgba(const std::vector<std::uint32_t>& rgb) {
    for (std::size_t i = 0; i < kFramePixels; ++i) {
        const std::uint32_t pixel = rgb[i];
        rgba_[i * 4] = static_cast<std::uint8_t>(pixel >> 16);
        rgba_[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
        rgba_[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
        rgba_[i * 4 + 3] = 0xFF;
    }
}

}  // namespace velmo
