// The compositor: one RGB frame of the graphics screen through its palette with the text screen
// laid over it.
#pragma once

#include <cstdint>
#include <span>

#include "host_output/glyph_source.h"
#include "platform/graphics_screen.h"
#include "platform/screen_services.h"
#include "platform/text_screen.h"

namespace velmo {

inline constexpr int kFrameWidth = GraphicsScreen::kWidth;
inline constexpr int kFrameHeight = GraphicsScreen::kHeight;
inline constexpr std::size_t kFramePixels = static_cast<std::size_t>(kFrameWidth * kFrameHeight);

// The 0x00RRGGBB of colour number 0..7 on the eight-colour digital monitor (taken mod 8).
constexpr std::uint32_t colourRgb(int colour) {
    const int c = colour & 7;
    return ((c & 4) ? 0xFF0000u : 0u) | ((c & 2) ? 0x00FF00u : 0u) | ((c & 1) ? 0x0000FFu : 0u);
}

// Writes kFrameWidth * kFrameHeight pixels, row by row from the top left, as 0x00RRGGBB.
// Blinking cells show when `blinkVisible` and leave only the graphics otherwise.
void composeFrame(const TextScreen& text, const GraphicsScreen& graphics, const GlyphSource& glyphs,
                  bool blinkVisible, std::uint32_t* rgbOut);

// The same into a span of at least kFramePixels pixels (a shorter one is left untouched).
void composeFrame(const TextScreen& text, const GraphicsScreen& graphics, const GlyphSource& glyphs,
                  bool blinkVisible, std::span<std::uint32_t> rgbOut);

// The frame of the whole screen as the monitor shows it: black graphics once they are switched off.
void composeScreen(const ScreenServices& screen, const GlyphSource& glyphs, bool blinkVisible,
                   std::uint32_t* rgbOut);

}  // namespace velmo
