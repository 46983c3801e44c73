// Drawing the help pages and notices over the picture.
#include "realtime/overlay.h"

#include <algorithm>

#include "host_output/compositor.h"
#include "platform/shift_jis.h"
#include "realtime/real_time.h"

namespace velmo {
namespace {

// Keeps track of what the player's layer shows and draws it into a picture in memory. The setters
// change the state and count each change, and draw reads that state for a given moment without
// altering it. A timed notice is never cleared when it runs out: its end time is compared with
// `now` wherever it matters, so callers should pass the same clock to all of these methods. Text
// passes through Shift-JIS, whose one or two bytes a character match the one or two cells it
// takes.
constexpr int kCell = 8;
constexpr int kRow = 16;
constexpr std::uint32_t kNoticeRgb = 0xFFFF00;
constexpr std::uint32_t kFrameRgb = 0x00FFFF;

// Darkens rows [top, bottom) of the picture to an eighth, so text over it stands out.
void dim(std::uint32_t* picture, int top, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, kFrameHeight); ++y) {
        std::uint32_t* row = picture + y * kFrameWidth;
        // The shift moves the low bits of one colour into the top of the next; the mask removes
        // them. 0xFF becomes 0x1F in each channel.
        for (int x = 0; x < kFrameWidth; ++x) row[x] = (row[x] >> 3) & 0x1F1F1Fu;
    }
}

void line(std::uint32_t* picture, int y, std::uint32_t rgb) {
    if (y < 0 || y >= kFrameHeight) return;
    std::fill(picture + y * kFrameWidth, picture + (y + 1) * kFrameWidth, rgb);
}

void glyph(std::uint32_t* picture, int x, int y, int width, const GlyphRows& rows,
           std::uint32_t rgb) {
    for (int r = 0; r < kRow; ++r) {
        const int py = y + r;
        if (py < 0 || py >= kFrameHeight) continue;
        const std::uint16_t bits = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < width; ++c) {
            const int px = x + c;
            // The highest bit is the leftmost pixel, so a half-width glyph uses only the upper
            // eight bits of a row. Clipping pixel by pixel lets text run over an edge.
            if (px < 0 || px >= kFrameWidth || !(bits & (0x8000 >> c))) continue;
            picture[py * kFrameWidth + px] = rgb;
        }
    }
}

// The cells a text takes: one a byte of its Shift-JIS.
int cellsOf(const std::string& utf8) {
    try {
        return static_cast<int>(shiftJisFromUtf8(utf8).size());
    } catch (const std::exception&) {
        // The same fallback as in drawOverlayText, so the width measured here matches what is
        // drawn.
        return static_cast<int>(utf8.size());
    }
}

// The notice's lines in a band at the foot of the picture.
void drawNotice(std::uint32_t* picture, const GlyphSource& font,
                const std::vector<std::string>& lines) {
    // Two lines give a height of 40 and a top at row 360, with the text at rows 365 and 381. The 8
    // extra rows hold the frame line and the margins.
    const int height = static_cast<int>(lines.size()) * kRow + 8;
    const int top = kFrameHeight - height;
    dim(picture, top, kFrameHeight);
    line(picture, top, kFrameRgb);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int width = cellsOf(lines[i]) * kCell;
        drawOverlayText(picture, font, std::max((kFrameWidth - width) / 2, 0),
                        top + 5 + static_cast<int>(i) * kRow, kNoticeRgb, lines[i]);
    }
}

}  // namespace

void drawOverlayText(std::uint32_t* picture, const GlyphSource& font, int x, int y,
                     std::uint32_t rgb, const std::string& utf8) {
    std::string text;
    try {
        text = shiftJisFromUtf8(utf8);
    } catch (const std::exception&) {
        text = utf8;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end has no partner and is drawn as a half-width character
        // instead of reading past the text.
        if (isShiftJisLead(lead) && i + 1 < text.size()) {
            const auto code =
                static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(text[++i]));
            glyph(picture, x, y, 2 * kCell, font.fullWidth(code), rgb);
            x += 2 * kCell;
        } else {
            glyph(picture, x, y, kCell, font.halfWidth(lead), rgb);
            x += kCell;
        }
    }
}

void Overlay::nextHelpPage() {
    // With no pages page_ stays unset, which keeps draw from indexing an empty list.
    if (pages_.empty()) return;
    ++changes_;
    if (!page_) {
        page_ = 0;
    } else if (++*page_ >= pages_.size()) {
        page_.reset();
    }
}

void Overlay::notice(std::vector<std::string> lines, Nanoseconds now) {
    notice_ = std::move(lines);
    // timeAfter stops at the farthest time, so kNoticeHeld added to `now` cannot overflow.
    noticeUntil_ = timeAfter(now, 1, noticeTime_);
    ++changes_;
}

std::uint64_t Overlay::look(Nanoseconds now) const {
    const bool noticeShown = !notice_.empty() && now < noticeUntil_;
    // The low bit covers a notice running out, which changes no state. With changes_ at 5 the
    // number goes from 11 to 10, and the next change gives 12 or 13, so values of different states
    // never meet.
    return changes_ * 2 + (noticeShown ? 1 : 0);
}

bool Overlay::shows(Nanoseconds now) const {
    return page_ || !standing_.empty() || !hint_.empty() ||
           (!notice_.empty() && now < noticeUntil_);
}

std::optional<Nanoseconds> Overlay::nextChange(Nanoseconds now) const {
    if (!notice_.empty() && now < noticeUntil_) return noticeUntil_;
    return std::nullopt;
}

void Overlay::draw(std::uint32_t* picture, const GlyphSource& font, Nanoseconds now) const {
    if (page_) {
        // The help stands on a plain background, nothing of the game's picture through it.
        std::fill(picture, picture + kFramePixels, 0u);
        const OverlayPage& page = pages_[*page_];
        for (std::size_t row = 0; row < page.size(); ++row) {
            for (const OverlayText& text : page[row]) {
                drawOverlayText(picture, font, text.column * kCell,
                                4 + static_cast<int>(row) * kRow, text.rgb, text.utf8);
            }
        }
    }
    // One band is drawn at most. A timed notice hides a standing one, which returns when the time
    // is up, and the hint gives way to both and to the help.
    if (!notice_.empty() && now < noticeUntil_) {
        drawNotice(picture, font, notice_);
    } else if (!standing_.empty()) {
        drawNotice(picture, font, standing_);
    } else if (!hint_.empty() && !page_) {
        drawNotice(picture, font, {hint_});
    }
}

}  // namespace velmo
