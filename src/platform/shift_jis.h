// Shift-JIS, the screen's text encoding: character structure, the JIS X 0208 code of a
// two-byte character, and conversion to and from UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

// A byte that starts a two-byte character: 0x81..0x9F or 0xE0..0xFC.
constexpr bool isShiftJisLead(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A byte that may follow a lead byte: 0x40..0x7E or 0x80..0xFC.
constexpr bool isShiftJisTrail(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The JIS X 0208 code (row byte << 8 | cell byte, both 0x21..0x7E) of a two-byte Shift-JIS
// code; 0 when the code is not a two-byte character within the 94 by 94 rows.
std::uint16_t jisFromShiftJis(std::uint16_t shiftJis);

// The game's texts, written as UTF-8, in the screen's Shift-JIS. Text that has no Shift-JIS
// form is a mistake in the program: throws std::invalid_argument naming the text.
std::string shiftJisFromUtf8(std::string_view utf8);

// Shift-JIS screen text as UTF-8, for messages outside the screen. Never fails: bytes that are
// no character, and the user-defined characters, become U+FFFD.
std::string utf8FromShiftJis(std::string_view shiftJis);

}  // namespace velmo
