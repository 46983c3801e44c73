// The whole lottery at the lever: the order of its steps, what a drawn or carried bonus does to
// the small win, how many random numbers each path takes, and its ranges over a long run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "lottery/flag_lottery.h"
#include "lottery/random_control.h"
#include "lottery/random_counters.h"

namespace velmo {
namespace {

using lotterytest::aimCounters;
using lotterytest::drawsBetween;
using lotterytest::freshMachine;
using lotterytest::stateWhere;

// Adds up the flags themselves, which gives a count because each is 0 or 1. The bonus flags 1 and
// 2 are left out.
int smallWinFlagsSet(const GameState& g) {
    int count = 0;
    for (int i = kFirstSmallWinFlag; i <= kLastSmallWinFlag; ++i) count += g.BonusFlags[i];
    return count;
}

TEST(DrawFlags, ADrawnBonusTakesThePlaceOfTheSmallWin) {
    struct Case {
        const char* name;
        int low;  // RandomLow after the advance; RandomWide lands on 128, so RandomHigh is 0
        int flag;
    };
    const Case cases[] = {
        {"b 5 draws the big bonus", 5, kBigBonusFlag},
        {"b 25 draws the regular bonus", 25, kRegularBonusFlag},
    };
    for (const auto& c : cases) {
        Machine g = freshMachine(3, 1);
        g.PayoutBalance = 400;
        g.BonusFlags[6] = 1;  // left over from the last game
        aimCounters(g, c.low, 128);

        drawFlags(g);

        EXPECT_EQ(g.BonusFlags[c.flag], 1) << c.name;
        EXPECT_EQ(g.BonusFlags[3 - c.flag], 0) << c.name;
        EXPECT_EQ(smallWinFlagsSet(g), 0) << c.name;
        EXPECT_EQ(g.PayoutBalance, 256) << c.name;
    }
}

TEST(DrawFlags, WithoutABonusTheSmallWinOfRandomWideIsDrawn) {
    Machine g = freshMachine(3, 1);
    g.PayoutBalance = 400;
    aimCounters(g, 40, 128);  // b 40 is above setting 1's 33; w 128 is flag 4's band

    drawFlags(g);

    EXPECT_EQ(g.BonusFlags[kBigBonusFlag], 0);
    EXPECT_EQ(g.BonusFlags[kRegularBonusFlag], 0);
    EXPECT_EQ(g.BonusFlags[4], 1);
    EXPECT_EQ(smallWinFlagsSet(g), 1);
    EXPECT_EQ(g.PayoutBalance, 400);
}

TEST(DrawFlags, ACarriedBonusFlagSkipsTheBonusDrawAndUsesTheHeldRows) {
    struct Case {
        const char* name;
        int carried;
        int balance;
        int wide;
        int flag;
    };
    const Case cases[] = {
        {"regular carried, balance 300, w 128", kRegularBonusFlag, 300, 128, 5},
        {"big carried, balance 300, w 5184", kBigBonusFlag, 300, 5184, 6},
        {"regular carried, balance 256, w 288", kRegularBonusFlag, 256, 288, 6},
        {"big carried, balance 256, w 0", kBigBonusFlag, 256, 0, 3},
    };
    for (const auto& c : cases) {
        Machine g = freshMachine(3, 1);
        g.PayoutBalance = static_cast<int16>(c.balance);
        g.BonusFlags[c.carried] = 1;
        for (int i = kFirstSmallWinFlag; i <= kLastSmallWinFlag; ++i) g.BonusFlags[i] = 1;
        aimCounters(g, 0, c.wide);  // b would be 0, a big bonus, were it drawn

        drawFlags(g);

        EXPECT_EQ(g.BonusFlags[c.carried], 1) << c.name;
        EXPECT_EQ(g.BonusFlags[3 - c.carried], 0) << c.name;
        EXPECT_EQ(g.PayoutBalance, c.balance) << c.name;
        for (int i = kFirstSmallWinFlag; i <= kLastSmallWinFlag; ++i)
            EXPECT_EQ(g.BonusFlags[i], i == c.flag ? 1 : 0) << c.name << ", flag " << i;
    }
}

TEST(DrawFlags, EveryGameWithACarriedBonusFlagHasASmallWin) {
    Machine g = freshMachine(3, 4);
    g.Random.reseed(321.0);
    g.BonusFlags[kRegularBonusFlag] = 1;
    for (int game = 0; game < 5000; ++game) {
        g.PayoutBalance = static_cast<int16>(game % 2 == 0 ? 256 : 257);
        drawFlags(g);
        ASSERT_EQ(smallWinFlagsSet(g), 1) << "game " << game;
        if (g.PayoutBalance <= 256 && g.RandomWide >= 280) {
            ASSERT_EQ(g.BonusFlags[6], 1);
        }
    }
}

TEST(DrawFlags, StreakBigFlagBesideACarriedRegularFlag) {
    Machine g = freshMachine(3, 1);
    g.PayoutBalance = 300;
    g.BonusFlags[kRegularBonusFlag] = 1;
    g.StreakActive = 1;
    g.StreakGamesLeft = 5;
    // The third number of the game, after the counters' two, is the streak's draw(16).
    g.Random.setState(stateWhere([](RandomGenerator& r) {
        r.random();
        r.random();
        return r.draw(16) == 1;
    }));
    aimCounters(g, 0, 128);

    drawFlags(g);

    EXPECT_EQ(g.BonusFlags[kBigBonusFlag], 1);
    EXPECT_EQ(g.BonusFlags[kRegularBonusFlag], 1);
    EXPECT_EQ(g.BonusFlags[5], 1) << "the small win drawn before the streak stays";
    EXPECT_EQ(g.PayoutBalance, 300);
    EXPECT_EQ(g.StreakGamesLeft, 4);
}

TEST(DrawFlags, TakesTheNumberOfRandomNumbersOfItsPath) {
    struct Case {
        const char* name;
        int type;
        int gamesLeft;  // 0 when no streak runs
        int draws;
    };
    const Case cases[] = {
        {"normal program", 3, 0, 2},
        {"forced, no streak", 1, 0, 3},
        {"forced, in a streak", 1, 5, 3},
        {"forced, last streak game", 1, 1, 4},
        {"luck-driven, no streak", 2, 0, 4},
        {"luck-driven, in a streak", 2, 5, 3},
        {"luck-driven, last streak game", 2, 1, 5},
    };
    for (const auto& c : cases) {
        for (double seed : {0.0, 17.0, 999.0}) {
            for (int carried : {0, kBigBonusFlag}) {
                Machine g = freshMachine(c.type, 2);
                g.Random.reseed(seed);
                g.StreakChance = 40;
                g.StreakActive = static_cast<int16>(c.gamesLeft > 0 ? 1 : 0);
                g.StreakGamesLeft = static_cast<int16>(c.gamesLeft);
                if (carried != 0) g.BonusFlags[carried] = 1;
                const std::uint32_t before = g.Random.state();

                drawFlags(g);

                EXPECT_EQ(drawsBetween(before, g.Random.state()), c.draws)
                    << c.name << ", seed " << seed << ", carried " << carried;
            }
        }
    }
}

TEST(DrawFlags, ANewForcedStreakCanFollowInTheGameTheLastOneEnds) {
    Machine g = freshMachine(1, 1);
    g.StreakActive = 1;
    g.StreakGamesLeft = 1;
    // Numbers: two for the counters, the streak's draw(16), then the entry draw(2048) = 1.
    g.Random.setState(stateWhere([](RandomGenerator& r) {
        for (int i = 0; i < 3; ++i) r.random();
        return r.draw(2048) == 1;
    }));

    drawFlags(g);

    EXPECT_EQ(g.StreakActive, 1);
    EXPECT_EQ(g.StreakGamesLeft, 100);
}

TEST(DrawFlags, LuckDrivenEntryWithChanceOneGivesAOneGameStreak) {
    Machine g = freshMachine(2, 1);
    g.StreakChance = 1;
    // The entry's x is the third number of the game: x = 100.
    g.Random.setState(stateWhere([](RandomGenerator& r) {
        r.random();
        r.random();
        return r.draw(2048) == 99;
    }));
    RandomGenerator expected = g.Random;
    for (int i = 0; i < 3; ++i) expected.random();
    const int redrawn = expected.draw(100) + 1;

    drawFlags(g);
    EXPECT_EQ(g.StreakActive, 1);
    EXPECT_EQ(g.StreakGamesLeft, 1);
    EXPECT_EQ(g.StreakChance, redrawn);

    // The next game counts the streak out and tests for a new one in the same game.
    const std::uint32_t before = g.Random.state();
    drawFlags(g);
    EXPECT_EQ(drawsBetween(before, g.Random.state()), 5);
}

TEST(DrawFlags, StaysInRangeOverALongRun) {
    for (int type = 1; type <= 3; ++type) {
        Machine g = freshMachine(type, 1);
        g.Random.reseed(static_cast<double>(100 * type + 7));
        g.StreakChance = 50;
        std::mt19937 play(type);  // the player's side: waiting steps, pays and lined-up bonuses
        int streaks = 0, bonuses = 0;
        std::array<int, 7> flagsSeen{};
        for (int game = 0; game < 30000; ++game) {
            const int wasActive = g.StreakActive;
            g.Setting = static_cast<int16>(1 + game % 6);
            drawFlags(g);

            ASSERT_GE(g.RandomLow, 0);
            ASSERT_LE(g.RandomLow, 255);
            ASSERT_GE(g.RandomWide, 0);
            ASSERT_LE(g.RandomWide, 8191);
            ASSERT_EQ(g.RandomHigh, g.RandomWide % 32);
            for (int i = 1; i <= 6; ++i) {
                ASSERT_TRUE(g.BonusFlags[i] == 0 || g.BonusFlags[i] == 1);
                flagsSeen[i] += g.BonusFlags[i];
            }
            ASSERT_LE(smallWinFlagsSet(g), 1);
            ASSERT_TRUE(g.StreakActive == 0 || g.StreakActive == 1);
            ASSERT_EQ(g.StreakActive == 1, g.StreakGamesLeft > 0);
            ASSERT_GE(g.StreakGamesLeft, 0);
            ASSERT_LE(g.StreakGamesLeft, 100);
            if (type == 2) {
                ASSERT_GE(g.StreakChance, 1);
                ASSERT_LE(g.StreakChance, 100);
            }
            if (type == 3) {
                ASSERT_EQ(g.StreakActive, 0);
            }
            ASSERT_GE(g.PayoutBalance, 0);
            ASSERT_LE(g.PayoutBalance, 512);
            streaks += g.StreakActive == 1 && wasActive == 0;

            // Between games: the counters run on while the reels spin, the balance follows the
            // bet and the pay, and a held bonus is sometimes lined up and cleared.
            const int steps = static_cast<int>(play() % 40);
            for (int s = 0; s < steps; ++s) advanceRandomCounters(g);
            const int paid = static_cast<int>(play() % 4);
            g.PayoutBalance =
                static_cast<int16>(std::clamp(g.PayoutBalance + 12 - 9 * paid, 0, 512));
            if (play() % 8 == 0) {
                bonuses += g.BonusFlags[1] + g.BonusFlags[2];
                g.BonusFlags[1] = g.BonusFlags[2] = 0;
            }
        }
        for (int i = 1; i <= 6; ++i) EXPECT_GT(flagsSeen[i], 0) << "type " << type << " flag " << i;
        EXPECT_GT(bonuses, 0) << "type " << type;
        if (type != 3) {
            EXPECT_GT(streaks, 0) << "type " << type;
        }
    }
}

// The lever's lottery against its steps played one by one in the game's order, from states of
// every kind: any machine type and setting, streak or not, carried flags, any balance, and
// counters anywhere, below 0 and past their ranges included.
TEST(DrawFlags, IsItsStepsInTheGamesOrder) {
    std::mt19937 pick(25);
    const auto in = [&pick](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(pick);
    };
    for (int type = 1; type <= 3; ++type) {
        for (int setting = 1; setting <= 6; ++setting) {
            Machine g = freshMachine(type, setting);
            for (int round = 0; round < 3000; ++round) {
                g.Random.setState(static_cast<std::uint32_t>(in(0, (1 << 24) - 1)));
                g.RandomLow = static_cast<int16>(in(-300, 300));
                g.RandomWide = static_cast<int16>(round % 4 == 0 ? in(-9000, 9000) : in(0, 8191));
                g.RandomHigh = static_cast<int16>(in(-40, 40));
                g.PayoutBalance = static_cast<int16>(in(0, 512));
                for (int i = 1; i <= 6; ++i) g.BonusFlags[i] = static_cast<int16>(in(0, 3) == 0);
                g.StreakActive = static_cast<int16>(in(0, 1));
                g.StreakGamesLeft = static_cast<int16>(g.StreakActive == 1 ? in(1, 100) : 0);
                g.StreakChance = static_cast<int16>(in(1, 100));
                Machine steps = g;
                clearSmallWinFlags(steps);
                advanceRandomCounters(steps);
                const bool drawnNow = !bonusFlagHeld(steps) && bonusDraw(steps);
                if (!drawnNow) smallWinDraw(steps);
                streakCountdown(steps);
                streakEntry(steps);

                drawFlags(g);

                ASSERT_EQ(static_cast<const GameState&>(g), static_cast<const GameState&>(steps))
                    << "type " << type << ", setting " << setting << ", round " << round;
            }
        }
    }
}

}  // namespace
}  // namespace velmo
