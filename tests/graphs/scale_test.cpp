// Axis steps, ticks and labels: round numbers a reader can read off.
#include "graphs/scale.h"

#include <gtest/gtest.h>

namespace velmo::graphs {
namespace {

// Checks the arithmetic behind the axes: choosing a step, listing ticks, widening a range, mapping
// values to the page and writing labels. The step cases form a table, each row a range, the number
// of intervals wanted and the step that must come out.
struct StepCase {
    double low, high;
    int wanted;
    double step;
};

class NiceStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(NiceStepTest, IsOneTwoOrFiveTimesAPowerOfTen) {
    const StepCase c = GetParam();
    EXPECT_DOUBLE_EQ(niceStep(c.low, c.high, c.wanted), c.step);
}

// The range divided by the wanted count is rounded up to 1, 2 or 5 times a power of ten: 8000 / 5
// = 1600 gives 2000, and 15515 / 6 = 2586 gives 5000. 3 / 8 still gives 1, as does an empty range.
INSTANTIATE_TEST_SUITE_P(Cases, NiceStepTest,
                         ::testing::Values(StepCase{0, 8000, 8, 1000}, StepCase{0, 8000, 5, 2000},
                                           StepCase{-7456, 8059, 6, 5000}, StepCase{0, 100, 4, 50},
                                           StepCase{0, 3, 8, 1}, StepCase{5, 5, 6, 1},
                                           StepCase{0, 17500, 8, 5000}));

TEST(ScaleTest, TicksAreTheStepsMultiplesInsideTheRange) {
    // 1350 / 4 = 337.5 gives a step of 500; -500 lies below the range and is left out.
    EXPECT_EQ(niceTicks(-250, 1100, 4), (std::vector<double>{0, 500, 1000}));
    double low = -7456, high = 8059;
    // Both ends are changed in place, outwards to multiples of 5000.
    widenToTicks(low, high, 6);
    EXPECT_DOUBLE_EQ(low, -10000);
    EXPECT_DOUBLE_EQ(high, 10000);
    double flatLow = 0, flatHigh = 0;
    widenToTicks(flatLow, flatHigh, 6);
    EXPECT_LT(flatLow, flatHigh) << "a day that never moved still gets an axis";
}

TEST(ScaleTest, MapsTheRangeOntoThePageEitherWayRound) {
    const Scale y{-1000, 3000, 500, 100};  // up the page
    EXPECT_DOUBLE_EQ(y.at(-1000), 500);
    EXPECT_DOUBLE_EQ(y.at(3000), 100);
    // 0 is a quarter of the way from -1000 to 3000, so it lies 100 above 500.
    EXPECT_DOUBLE_EQ(y.at(0), 400);
}

TEST(ScaleTest, LabelsHaveThousandsSeparatorsAndATrueMinus) {
    EXPECT_EQ(tickLabel(12000), "12,000");
    EXPECT_EQ(tickLabel(1234567), "1,234,567");
    EXPECT_EQ(tickLabel(-2500), "−2,500");
    EXPECT_EQ(tickLabel(2500, true), "+2,500");
    // The plus sign is for values above zero; zero stays bare even when signs are asked for.
    EXPECT_EQ(tickLabel(0, true), "0");
    EXPECT_EQ(tickLabel(999), "999");
}

}  // namespace
}  // namespace velmo::graphs
