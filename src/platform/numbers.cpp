// Number conventions.
#include "platform/numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/fault.h"

namespace velmo {
namespace {

// Ties follow the current rounding mode: in the default one 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double value) {
    return std::nearbyint(value);
}  // default mode: ties to even

}  // namespace

std::int16_t toInt16(double value, FaultPlace where) {
    const double rounded = roundHalfEven(value);
    // The rounded value is tested, so 32767.4 passes as 32767 while 32767.5 becomes 32768 and
    // faults. The negated test also catches NaN, which fails both comparisons; casting a value out
    // of range would be undefined.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) raiseFault(FaultCode::Overflow, where);
    return static_cast<std::int16_t>(rounded);
}

std::int32_t toInt32(double value, FaultPlace where) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        raiseFault(FaultCode::Overflow, where);
    return static_cast<std::int32_t>(rounded);
}

double intFloor(double value) {
    return std::floor(value);
}

std::int32_t modInt(std::int32_t dividend, std::int32_t divisor, FaultPlace where) {
    if (divisor == 0) raiseFault(FaultCode::DivisionByZero, where);
    if (divisor == -1) return 0;  // INT32_MIN % -1 would trap
    return dividend % divisor;
}

double divideReal(double dividend, double divisor, FaultPlace where) {
    // Negative zero compares equal to 0.0, so it faults too.
    if (divisor == 0.0) raiseFault(FaultCode::DivisionByZero, where);
    return dividend / divisor;
}

double textToNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // Only characters accepted here reach strtod, which would otherwise also read forms such as
    // "0x10" or "inf"; here they give 0.
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    const std::size_t digitsStart = number.size();
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') number += text[i++];
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') number += text[i++];
    }
    // The sign lies before digitsStart and the point is subtracted: "-.5" has 3 - 1 - 1 = 1 digit,
    // while "-." has none and gives 0.
    const std::size_t mantissaDigits =
        number.size() - digitsStart - (number.find('.') != std::string::npos);
    if (mantissaDigits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        // The exponent is gathered apart and joined only once a digit has followed, so "2E+" reads
        // as 2 and "2E+3" as 2000.
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        const std::size_t exponentDigitsStart = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent += text[j++];
        if (j > exponentDigitsStart) number += exponent;
    }
    // strtod gives infinity for a number too large and zero for one too small, as the machine
    // does; the program never changes the "C" locale, so the decimal point is a point.
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace velmo
