// The best stretches against a count over every stretch, and the stretches a short day leaves
// unmeasured.
#include "sim/stretch_windows.h"

#include <gtest/gtest.h>

#include <random>

namespace velmo::sim {
namespace {

long long bestByEveryStretch(const std::vector<int>& pays, int length) {
    long long best = -1;
    for (std::size_t start = 0; start + length <= pays.size(); ++start) {
        long long sum = 0;
        for (int i = 0; i < length; ++i) sum += pays[start + i];
        best = std::max(best, sum);
    }
    return best;
}

// Mostly nothing, now and then a small win, rarely a bonus: long stretches differ by little.
std::vector<int> pays(std::size_t games, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> result(games);
    for (int& pay : result) {
        const unsigned roll = random() % 1000;
        pay = roll < 3 ? 365 : roll < 8 ? 90 : roll < 300 ? static_cast<int>(roll % 16) : 0;
    }
    return result;
}

struct StretchCase {
    std::size_t games;
    unsigned seed;
};

class StretchWindowsTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchWindowsTest, AgreesWithACountOverEveryStretch) {
    const StretchCase c = GetParam();
    const std::vector<int> day = pays(c.games, c.seed);
    StretchWindows windows;
    for (int pay : day) windows.add(pay);
    for (int w = 0; w < kStretchCount; ++w) {
        EXPECT_EQ(windows.bestPaid(w), bestByEveryStretch(day, kStretchGames[w]))
            << kStretchGames[w];
    }
}

// Shorter than the first stretch, exactly one stretch, and days past the longest (the history
// wraps around several times).
INSTANTIATE_TEST_SUITE_P(Days, StretchWindowsTest,
                         ::testing::Values(StretchCase{399, 1}, StretchCase{400, 2},
                                           StretchCase{6000, 3}, StretchCase{17499, 4},
                                           StretchCase{17500, 5}, StretchCase{40000, 6},
                                           StretchCase{100000, 7}),
                         [](const auto& test) {
                             return "Games" + std::to_string(test.param.games);
                         });

TEST(StretchWindowsTest, ABonusRightAtTheEndOfTheDayCounts) {
    StretchWindows windows;
    for (int i = 0; i < 399; ++i) windows.add(0);
    EXPECT_EQ(windows.bestPaid(0), -1);
    windows.add(365);
    EXPECT_EQ(windows.bestPaid(0), 365);
    for (int i = 0; i < 400; ++i) windows.add(1);
    EXPECT_EQ(windows.bestPaid(0), 365 + 399) << "the bonus and the 399 games after it";
    for (int i = 0; i < 400; ++i) windows.add(2);
    EXPECT_EQ(windows.bestPaid(0), 800) << "the bonus has left the stretch";
}

}  // namespace
}  // namespace velmo::sim
