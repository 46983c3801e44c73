// The best stretches against a count over every stretch, and the stretches a short day leaves
// unmeasured; with the plain code and the widest vectors.
#include "sim/stretch_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

namespace velmo::sim {
namespace {

// A day's pays noted game by game, as the simulated machine notes them.
class Day {
public:
    void add(int pay) {
        paid_ += pay;
        windows_.addGame(++games_, paid_);
    }
    long long bestPaid(int stretch) const { return windows_.bestPaid(stretch); }

private:
    StretchWindows windows_;
    long long games_ = 0;
    long long paid_ = 0;
};

// Every day is measured with the plain code and with the widest vectors the processor has.
template <typename Check>
void withBothCodes(const Check& check) {
    for (const bool widest : {false, true}) {
        SCOPED_TRACE(widest ? "the widest vectors" : "the plain code");
        useWidestStretchVectors(widest);
        check();
    }
    useWidestStretchVectors(true);
}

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
    std::array<long long, kStretchCount> expected{};
    for (int w = 0; w < kStretchCount; ++w) expected[w] = bestByEveryStretch(day, kStretchGames[w]);
    withBothCodes([&] {
        Day windows;
        for (int pay : day) windows.add(pay);
        for (int w = 0; w < kStretchCount; ++w)
            EXPECT_EQ(windows.bestPaid(w), expected[w]) << kStretchGames[w];
    });
}

// Shorter than the first stretch, exactly one stretch, and days past the longest (the history
// wraps around several times); days ending just before, at and after the end of a block of games
// measured together (256), and inside one, where the day's last stretches are measured only
// when the best is asked for.
INSTANTIATE_TEST_SUITE_P(
    Days, StretchWindowsTest,
    ::testing::Values(StretchCase{399, 1}, StretchCase{400, 2}, StretchCase{6000, 3},
                      StretchCase{17499, 4}, StretchCase{17500, 5}, StretchCase{40000, 6},
                      StretchCase{100000, 7}, StretchCase{511, 8}, StretchCase{512, 9},
                      StretchCase{513, 10}, StretchCase{6143, 11}, StretchCase{17663, 12},
                      StretchCase{32768, 13}, StretchCase{32769, 14}, StretchCase{50001, 15}),
    [](const auto& test) { return "Games" + std::to_string(test.param.games); });

TEST(StretchWindowsTest, ABonusRightAtTheEndOfTheDayCounts) {
    withBothCodes([] {
        Day windows;
        for (int i = 0; i < 399; ++i) windows.add(0);
        EXPECT_EQ(windows.bestPaid(0), -1);
        windows.add(365);
        EXPECT_EQ(windows.bestPaid(0), 365);
        for (int i = 0; i < 400; ++i) windows.add(1);
        EXPECT_EQ(windows.bestPaid(0), 365 + 399) << "the bonus and the 399 games after it";
        for (int i = 0; i < 400; ++i) windows.add(2);
        EXPECT_EQ(windows.bestPaid(0), 800) << "the bonus has left the stretch";
    });
}

TEST(StretchWindowsTest, TheBestInGamesNotYetMeasuredTogetherCounts) {
    // The bonuses come in the last games of a day ending inside a block of 256.
    struct Case {
        long long games;
        int bonuses;
    };
    withBothCodes([] {
        for (const Case c : {Case{1000, 10}, Case{6100, 1}, Case{17600, 3}}) {
            Day windows;
            for (long long game = 1; game <= c.games; ++game)
                windows.add(game > c.games - c.bonuses ? 365 : 0);
            for (int w = 0; w < kStretchCount; ++w) {
                const long long expected =
                    c.games >= kStretchGames[w]
                        ? 365LL * std::min<long long>(c.bonuses, kStretchGames[w])
                        : -1;
                EXPECT_EQ(windows.bestPaid(w), expected)
                    << c.games << " games, stretch " << kStretchGames[w];
            }
        }
    });
}

// Pays far above a game's, so that the day's pay passes 2^31 and 2^32 within a few tens of
// thousands of games, with the best stretches of each length across those points.
TEST(StretchWindowsTest, ADayWhosePayPassesTwoToThe32KeepsItsStretchesExact) {
    const long long games = 60'000;
    const auto pay = [](long long paidBefore) {
        const long long fromCrossing =
            std::min(std::llabs(paidBefore - (1LL << 31)), std::llabs(paidBefore - (1LL << 32)));
        // Highest at the crossings, so the best stretches are the ones across them.
        return static_cast<int>(100'000 + std::max(0LL, 10'000 - fromCrossing / 50'000));
    };
    std::vector<long long> paidUpTo{0};
    for (long long game = 1; game <= games; ++game)
        paidUpTo.push_back(paidUpTo.back() + pay(paidUpTo.back()));
    ASSERT_GT(paidUpTo.back(), 1LL << 32);
    withBothCodes([&] {
        Day windows;
        for (std::size_t game = 1; game < paidUpTo.size(); ++game)
            windows.add(static_cast<int>(paidUpTo[game] - paidUpTo[game - 1]));
        for (int w = 0; w < kStretchCount; ++w) {
            long long best = -1;
            for (std::size_t end = kStretchGames[w]; end < paidUpTo.size(); ++end)
                best = std::max(best, paidUpTo[end] - paidUpTo[end - kStretchGames[w]]);
            EXPECT_EQ(windows.bestPaid(w), best) << kStretchGames[w];
        }
    });
}

}  // namespace
}  // namespace velmo::sim
