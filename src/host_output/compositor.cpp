// Composing a frame: graphics pixels through the palette, then every text cell's glyph over
// them, plain or reversed, blinking cells by the blink phase.
#include "host_output/compositor.h"

#include <array>

namespace velmo {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

void composeGraphics(const GraphicsScreen& graphics, std::uint32_t* out) {
    std::array<std::uint32_t, GraphicsScreen::kColours> rgb{};
    for (int entry = 0; entry < GraphicsScreen::kColours; ++entry) {
        rgb[static_cast<std::size_t>(entry)] = colourRgb(graphics.palette(entry));
    }
    const std::vector<std::uint8_t>& pixels = graphics.pixels();
    for (std::size_t at = 0; at < pixels.size(); ++at) out[at] = rgb[pixels[at] & 7];
}

// The eight columns of a cell's glyph row, most significant bit leftmost. A half left behind by
// an overwritten full-width character still shows its own half of the shape.
std::uint8_t cellRowBits(const TextCell& cell, const GlyphRows* full, const GlyphRows* half,
                         int row) {
    const auto r = static_cast<std::size_t>(row);
    switch (cell.part) {
        case TextCell::Part::fullLeft:
            return static_cast<std::uint8_t>((*full)[r] >> 8);
        case TextCell::Part::fullRight:
            return static_cast<std::uint8_t>((*full)[r] & 0xFF);
        case TextCell::Part::half:
            break;
    }
    return static_cast<std::uint8_t>((*half)[r] >> 8);
}

void composeCell(const TextCell& cell, const GlyphSource& glyphs, std::uint32_t* cellOut) {
    const bool fullWidth = cell.part != TextCell::Part::half;
    const GlyphRows* full = fullWidth ? &glyphs.fullWidth(cell.shiftJis()) : nullptr;
    const GlyphRows* half = fullWidth ? nullptr : &glyphs.halfWidth(cell.byte1);
    const std::uint32_t rgb = colourRgb(textColourOf(cell.colour));
    // A reversed cell lights the pixels the glyph leaves unlit.
    const std::uint8_t flip = isReversed(cell.colour) ? 0xFF : 0x00;
    for (int row = 0; row < kCellHeight; ++row) {
        const auto lit = static_cast<std::uint8_t>(cellRowBits(cell, full, half, row) ^ flip);
        if (lit == 0) continue;
        std::uint32_t* out = cellOut + row * kFrameWidth;
        for (int column = 0; column < kCellWidth; ++column) {
            if (lit & (0x80 >> column)) out[column] = rgb;
        }
    }
}

}  // namespace

void composeFrame(const TextScreen& text, const GraphicsScreen& graphics, const GlyphSource& glyphs,
                  bool blinkVisible, std::uint32_t* rgbOut) {
    composeGraphics(graphics, rgbOut);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int column = 1; column <= TextScreen::kColumns; ++column) {
            const TextCell& cell = text.cell(row, column);
            if (isBlinking(cell.colour) && !blinkVisible) continue;
            composeCell(cell, glyphs,
                        rgbOut + (row - 1) * kCellHeight * kFrameWidth + (column - 1) * kCellWidth);
        }
    }
}

void composeFrame(const TextScreen& text, const GraphicsScreen& graphics, const GlyphSource& glyphs,
                  bool blinkVisible, std::span<std::uint32_t> rgbOut) {
    if (rgbOut.size() < kFramePixels) return;
    composeFrame(text, graphics, glyphs, blinkVisible, rgbOut.data());
}

void composeScreen(const ScreenServices& screen, const GlyphSource& glyphs, bool blinkVisible,
                   std::uint32_t* rgbOut) {
    static const GraphicsScreen switchedOff;
    composeFrame(screen.text(), screen.graphicsShown() ? screen.graphics() : switchedOff, glyphs,
                 blinkVisible, rgbOut);
}

}  // namespace velmo
