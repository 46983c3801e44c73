// Text helpers the game builds its prints from: numbers as text, runs of spaces and the picking
// of characters out of a Shift-JIS text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/shift_jis.h"

namespace velmo {

// The byte length of the character starting at `at`: 2 for a lead byte followed by another byte,
// otherwise 1 (a lead byte at the very end of the text stands alone).
std::size_t shiftJisCharLength(std::string_view text, std::size_t at);

// A number as the machine prints it: a space, or a minus sign for a negative number, then the
// digits without leading zeros. 5 gives " 5", -12 gives "-12".
std::string numberString(int number);

// A text of `count` half-width spaces. A count below 0 is the fault ERR=5.
std::string spaces(int count);

// The part of `text` that begins with its start-th character (1-based) and holds up to `count`
// characters, a full-width character counting as one; empty for a count of 0 or when the text has
// fewer than `start` characters. A start below 1 or a count below 0 is the fault ERR=5.
std::string charMid(std::string_view text, int start, int count);

}  // namespace velmo
