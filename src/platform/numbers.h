// The machine's number conventions: real-to-integer rounding, INT, MOD, real division and the
// reading of a number from text. A fault is raised at the place the caller names.
#pragma once

#include <cstdint>
#include <string_view>
#include "platform/fault_places.h"

namespace velmo {

// Nearest integer, ties to the even one; outside -32768..32767 (or not a number) is ERR=6.
std::int16_t toInt16(double value, FaultPlace where);
// The same for 32-bit integers.
std::int32_t toInt32(double value, FaultPlace where);

// INT: the largest whole number not above the value.
double intFloor(double value);

// MOD of 32-bit integers: truncates toward zero, the remainder has the sign of the dividend.
// A zero divisor is ERR=11.
std::int32_t modInt(std::int32_t dividend, std::int32_t divisor, FaultPlace where);

// Real division; a zero divisor is ERR=11.
double divideReal(double dividend, double divisor, FaultPlace where);

// The number the text begins with, after leading blanks: optional sign, digits, optional decimal
// point and fraction, optional exponent. 0 when the text does not begin with a number.
double textToNumber(std::string_view text);

}  // namespace velmo
