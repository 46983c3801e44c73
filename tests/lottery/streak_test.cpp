// The consecutive-bonus streaks: countdown with its one-in-16 big flag, and the entry tests of
// machine types 1 and 2, with the random numbers steered by choosing the generator's state.
#include <gtest/gtest.h>

#include "lottery/flag_lottery.h"
#include "lottery/random_control.h"

namespace velmo {
namespace {

using lotterytest::drawsBetween;
using lotterytest::freshMachine;
using lotterytest::stateWhereDraw;

// A streak of n games is used up by exactly n calls, and the call that brings StreakGamesLeft to 0
// also clears StreakActive. With n = 1 the first call does both and still makes its one draw.
TEST(StreakCountdown, AStreakOfNGamesDrawsExactlyNTimes) {
    for (int n : {1, 2, 5, 100}) {
        GameState g = freshMachine(1, 1);
        g.StreakActive = 1;
        g.StreakGamesLeft = static_cast<int16>(n);
        int games = 0, draws = 0;
        // The bound of 200 games is well above the longest case of 100. A streak that failed to
        // end would leave the loop after 201 games and show up as a wrong count, not as a hang.
        while (g.StreakActive == 1 && games <= 200) {
            const std::uint32_t before = g.Random.state();
            streakCountdown(g);
            draws += drawsBetween(before, g.Random.state());
            ++games;
        }
        EXPECT_EQ(games, n);
        EXPECT_EQ(draws, n);
        EXPECT_EQ(g.StreakGamesLeft, 0);

        const std::uint32_t after = g.Random.state();
        streakCountdown(g);
        EXPECT_EQ(g.Random.state(), after) << "an inactive streak draws nothing";
    }
}

// Each case picks a generator state whose next draw(16) gives the wanted value. Draw 1 is the
// single winner, since 1 + 1 = 2; 0 and 2 are its neighbours and 15 is the top of the range.
TEST(StreakCountdown, ForcesTheBigFlagOnlyWhenTheDrawPlusOneIsTwo) {
    struct Case {
        const char* name;
        int drawn;  // draw(16)
        bool big;
    };
    const Case cases[] = {
        {"draw 0", 0, false},
        {"draw 1", 1, true},
        {"draw 2", 2, false},
        {"draw 15", 15, false},
    };
    for (const auto& c : cases) {
        GameState g = freshMachine(1, 1);
        g.StreakActive = 1;
        // Ten games leave nine after one countdown, so the end of the streak cannot mix with the
        // flag being tested.
        g.StreakGamesLeft = 10;
        g.PayoutBalance = 300;
        // Flag 4 and the balance start with values other than zero, so a countdown that cleared or
        // reset them would be noticed.
        g.BonusFlags[4] = 1;
        g.Random.setState(stateWhereDraw(0, 16, c.drawn));

        streakCountdown(g);

        EXPECT_EQ(g.BonusFlags[kBigBonusFlag], c.big ? 1 : 0) << c.name;
        EXPECT_EQ(g.BonusFlags[4], 1) << c.name << ": the small-win flag stays";
        EXPECT_EQ(g.PayoutBalance, 300) << c.name;
        EXPECT_EQ(g.StreakGamesLeft, 9) << c.name;
        EXPECT_EQ(g.StreakActive, 1) << c.name;
    }
}

TEST(StreakCountdown, ForcedBigFlagBesideACarriedRegularFlagLeavesBoth) {
    GameState g = freshMachine(2, 1);
    g.StreakActive = 1;
    g.StreakGamesLeft = 3;
    g.BonusFlags[kRegularBonusFlag] = 1;
    g.Random.setState(stateWhereDraw(0, 16, 1));

    streakCountdown(g);

    EXPECT_EQ(g.BonusFlags[kBigBonusFlag], 1);
    EXPECT_EQ(g.BonusFlags[kRegularBonusFlag], 1);
}

// Shared by both entry tests. The forced cases leave chance at 0, because a type 1 machine enters
// on x alone.
struct EntryCase {
    const char* name;
    int chance;  // StreakChance before the test
    int x;       // draw(2048) + 1
    bool enters;
};

// The limit is a whole-number division: 100 / 3 gives 33, so x = 33 enters and 34 does not, and
// 100 / 51 gives 1, so only x = 1 enters.
TEST(StreakEntry, LuckDrivenEntersWhenXIsAtMost100DivChance) {
    const EntryCase cases[] = {
        {"chance 1, x 1", 1, 1, true},      {"chance 1, x 100", 1, 100, true},
        {"chance 1, x 101", 1, 101, false}, {"chance 2, x 50", 2, 50, true},
        {"chance 2, x 51", 2, 51, false},   {"chance 3, x 33", 3, 33, true},
        {"chance 3, x 34", 3, 34, false},   {"chance 51, x 1", 51, 1, true},
        {"chance 51, x 2", 51, 2, false},   {"chance 100, x 1", 100, 1, true},
        {"chance 100, x 2", 100, 2, false}, {"chance 1, x 2048", 1, 2048, false},
    };
    for (const auto& c : cases) {
        GameState g = freshMachine(2, 1);
        g.StreakChance = static_cast<int16>(c.chance);
        const std::uint32_t start = stateWhereDraw(0, 2048, c.x - 1);
        g.Random.setState(start);
        // A copy of the generator works out the new chance in advance without moving the machine's
        // own. Its first random() stands for the entry draw, and the draw(100) after it must be
        // the one that sets StreakChance.
        RandomGenerator expected = g.Random;
        expected.random();
        const int redrawn = expected.draw(100) + 1;

        streakEntry(g);

        EXPECT_EQ(g.StreakActive, c.enters ? 1 : 0) << c.name;
        // The streak's length is the chance held before the call, not the redrawn one: chance 51
        // with x = 1 gives 51 games.
        EXPECT_EQ(g.StreakGamesLeft, c.enters ? c.chance : 0) << c.name;
        EXPECT_EQ(g.StreakChance, redrawn) << c.name << ": luck is redrawn either way";
        EXPECT_EQ(drawsBetween(start, g.Random.state()), 2) << c.name;
    }
}

// Type 1 makes the entry draw and nothing more, so StreakChance stays 0 and one draw is counted
// where type 2 makes two.
TEST(StreakEntry, ForcedEntersOnlyWhenXIsTwo) {
    const EntryCase cases[] = {
        {"x 1", 0, 1, false},
        {"x 2", 0, 2, true},
        {"x 3", 0, 3, false},
        {"x 2048", 0, 2048, false},
    };
    for (const auto& c : cases) {
        GameState g = freshMachine(1, 1);
        const std::uint32_t start = stateWhereDraw(0, 2048, c.x - 1);
        g.Random.setState(start);

        streakEntry(g);

        EXPECT_EQ(g.StreakActive, c.enters ? 1 : 0) << c.name;
        // A forced streak has a fixed length of 100 games, whatever StreakChance holds.
        EXPECT_EQ(g.StreakGamesLeft, c.enters ? 100 : 0) << c.name;
        EXPECT_EQ(g.StreakChance, 0) << c.name;
        EXPECT_EQ(drawsBetween(start, g.Random.state()), 1) << c.name;
    }
}

TEST(StreakEntry, NoTestWhileAStreakRunsNorForTheNormalProgram) {
    struct Case {
        const char* name;
        int type;
        int active;
    };
    const Case cases[] = {
        {"type 1 during a streak", 1, 1},
        {"type 2 during a streak", 2, 1},
        {"type 3", 3, 0},
    };
    for (const auto& c : cases) {
        GameState g = freshMachine(c.type, 1);
        g.StreakActive = static_cast<int16>(c.active);
        // Gives 7 games left while a streak runs and 0 for type 3, so a test that wrongly ran
        // would change one of the values checked below.
        g.StreakGamesLeft = static_cast<int16>(c.active * 7);
        g.StreakChance = 7;
        // x = 1 would enter a type 2 streak and x = 2 a type 1 streak: neither may be drawn.
        g.Random.setState(stateWhereDraw(0, 2048, 1));
        const std::uint32_t start = g.Random.state();

        streakEntry(g);

        EXPECT_EQ(g.Random.state(), start) << c.name;
        EXPECT_EQ(g.StreakActive, c.active) << c.name;
        EXPECT_EQ(g.StreakGamesLeft, c.active * 7) << c.name;
        EXPECT_EQ(g.StreakChance, 7) << c.name;
    }
}

}  // namespace
}  // namespace velmo
