// The game's own digit glyphs, each the glyph of its zero and the nine after it: the medal
// counter's (the pay table's pays use them too) and the paid counter's. Drawn by the cabinet,
// read back by the page's words for a screen reader.
#pragma once

#include <cstdint>

namespace velmo {

constexpr std::uint16_t kMedalDigitZero = 0xEBD7;
constexpr std::uint16_t kPaidDigitZero = 0xEC5A;

}  // namespace velmo
