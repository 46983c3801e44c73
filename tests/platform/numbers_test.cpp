// Rounding, INT, MOD, division and text-to-number conversion as the machine does them.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/fault.h"
#include "support/fault_of.h"

namespace velmo {
namespace {

using testing::faultOf;

// The numbers take the place a caller raises at; these tests stand for the record reader.
constexpr FaultPlace kPlace = FaultPlace::ReadNumberOutOfRange;

// A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and 15296.5 gives 15296. The
// range applies to the rounded value: 32767.4 and -32768.5 lie outside the int16 limits yet round
// to 32767 and -32768, which fit.
TEST(ToInt16, RoundsHalfToEven) {
    const std::pair<double, int> cases[] = {
        {2.5, 2},         {3.5, 4},           {-2.5, -2}, {0.6, 1},
        {2.6, 3},         {-0.5, 0},          {1.5, 2},   {45296.5 - 30000, 15296},
        {32767.4, 32767}, {-32768.5, -32768}, {0.0, 0},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(toInt16(value, kPlace), expected) << value;
}

TEST(ToInt16, OutOfRangeIsTheOverflowFault) {
    // 32767.5 is a tie whose even neighbour is 32768, one past the top, so it faults although
    // -32768.5 is accepted. NaN compares false with every bound, so a plain below-or-above check
    // would let it through.
    for (double value : {32767.5, 32768.0, -32769.0, 1e30, std::nan("")}) {
        EXPECT_EQ(faultOf([&] { toInt16(value, kPlace); }), FaultCode::Overflow) << value;
    }
}

TEST(ToInt32, RoundsHalfToEvenAndFaultsOutsideRange) {
    EXPECT_EQ(toInt32(45296.5, kPlace), 45296);
    EXPECT_EQ(toInt32(-7.5, kPlace), -8);
    EXPECT_EQ(faultOf([] { toInt32(3e9, kPlace); }), FaultCode::Overflow);
}

// intFloor rounds towards minus infinity, while modInt takes the sign of the dividend: -7 is -2 x
// 3 - 1, and 7 is -2 x -3 + 1.
TEST(IntFloorAndMod, FollowTheMachine) {
    EXPECT_EQ(intFloor(-0.5), -1.0);
    EXPECT_EQ(intFloor(2.99), 2.0);
    EXPECT_EQ(modInt(-7, 3, kPlace), -1);
    EXPECT_EQ(modInt(7, -3, kPlace), 1);
    EXPECT_EQ(modInt(21, 21, kPlace), 0);
    EXPECT_EQ(faultOf([] { modInt(1, 0, kPlace); }), FaultCode::DivisionByZero);
    EXPECT_EQ(faultOf([] { divideReal(1.0, 0.0, kPlace); }), FaultCode::DivisionByZero);
    EXPECT_EQ(divideReal(7.0, 2.0, kPlace), 3.5);
}

TEST(TextToNumber, ReadsTheLeadingNumber) {
    // Reading stops where the number can no longer continue: "1e" has no exponent digits and
    // counts as 1, and the inner space in "3 4" ends it at 3. Exponents too small for a double
    // give zero, not a fault.
    const std::pair<const char*, double> cases[] = {
        {"3", 3.0},       {"  2.5", 2.5},  {"-1", -1.0},     {"+4", 4.0},    {"2.6abc", 2.6},
        {"abc", 0.0},     {"", 0.0},       {".5", 0.5},      {"-", 0.0},     {"1e2", 100.0},
        {"1e", 1.0},      {"1E-400", 0.0}, {"-1e-400", 0.0}, {"0012", 12.0}, {"3 4", 3.0},
        {"5959", 5959.0}, {"1.", 1.0},
    };
    for (auto [text, expected] : cases) EXPECT_DOUBLE_EQ(textToNumber(text), expected) << text;
}

TEST(Fault, AddressIsTwoGroupsOfFourHexDigits) {
    EXPECT_EQ(faultAddressText(0x1234ABCDu), "1234:ABCD");
    EXPECT_EQ(faultAddressText(0x5u), "0000:0005");
    try {
        raiseFault(FaultCode::EndOfFile, FaultPlace::ReadPastEnd);
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.code(), FaultCode::EndOfFile);
        EXPECT_EQ(faultMessage(fault.code()), "ファイルの終わりに達しました(ERR=62)");
    }
}

}  // namespace
}  // namespace velmo
