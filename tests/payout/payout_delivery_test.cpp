// The game's total, the bet and the payout's effects on medals, balance and bonus counts.
#include "payout/payout_delivery.h"

#include <gtest/gtest.h>

#include "core/game_events.h"
#include "game/game_fixture.h"
#include "platform/music_player.h"

namespace velmo {
namespace {

// The pays are added first, then a 15, a 365 and a 90 each replace the total in that order, so the
// last one present wins. That is why 365 with 90 gives 90, and 15 with 8 gives 15 and not 23. A
// plain sum may pass 15, as two eights do with 16.
TEST(GameTotal, SumsThenOverridesBy15Then365Then90) {
    struct Case {
        const char* name;
        std::array<int, 5> pays;
        int total;
    };
    const Case cases[] = {
        {"nothing", {0, 0, 0, 0, 0}, 0},
        {"two eights", {8, 0, 8, 0, 0}, 16},
        {"fifteen beside eight", {0, 15, 0, 8, 0}, 15},
        {"sevens add up", {1, 0, 2, 0, 1}, 4},
        {"big bonus with a seven", {365, 1, 0, 0, 0}, 365},
        {"big and regular", {0, 365, 90, 0, 0}, 90},
        {"regular with fifteen", {15, 0, 0, 90, 0}, 90},
    };
    for (const Case& c : cases) {
        LineEvaluation lines;
        lines.pays = c.pays;
        EXPECT_EQ(gameTotal(lines), c.total) << c.name;
    }
}

// A bet adds 12 to the balance, up to 512: 256 becomes 268, but 505 would become 517 and is cut to
// 512. The full 12 is added even when fewer than three medals were there to take.
TEST(PlaceBet, TakesThreeMedalsNeverBelowZeroAndRaisesTheBalance) {
    const std::tuple<int, int, int, int> cases[] = {
        // medals before, balance before, medals after, balance after
        {100, 256, 97, 268},
        {2, 256, 0, 268},
        {1, 505, 0, 512},
        {0, 512, 0, 512},
    };
    for (auto [medals, balance, medalsAfter, balanceAfter] : cases) {
        Machine g = testing::freshMachine();
        g.Medals = static_cast<int16>(medals);
        g.PayoutBalance = static_cast<int16>(balance);
        placeBet(g);
        EXPECT_EQ(g.Medals, medalsAfter) << medals;
        EXPECT_EQ(g.PayoutBalance, balanceAfter) << balance;
    }
}

// Reel positions whose middle line shows the given triple (left, centre, right stops).
struct Window {
    int left, centre, right;
};

// Medals grow by the bonus, 50 + 365 = 415 or 50 + 90 = 140, while the balance ends at 256 whether
// it began at 300 or at 100. At 30000 medals the count stays put, yet the bonus is still counted
// and the balance still set.
TEST(PayOut, BonusesAndSmallWinsMoveMedalsBalanceAndCounts) {
    struct Case {
        const char* name;
        Window stops;
        int bigFlag, regularFlag;
        int medals, balance;
        int medalsAfter, balanceAfter, big, regular, bigFlagAfter, regularFlagAfter;
    };
    // Left 8 shows 6,1,6 (middle 1) ... see the strips: ReelPos p shows p on top, p-1 middle.
    const Case cases[] = {
        {"1-1-1 on the middle line", {1, 1, 1}, 1, 0, 50, 300, 415, 256, 1, 0, 0, 0},
        {"1-1-2 regular", {1, 1, 2}, 0, 1, 50, 100, 140, 256, 0, 1, 0, 0},
        {"big bonus clears only its flag", {1, 1, 1}, 1, 1, 50, 300, 415, 256, 1, 0, 0, 1},
        {"at 30000 paid medals are lost", {1, 1, 1}, 0, 0, 30000, 256, 30000, 256, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Machine g = testing::freshMachine();
        // Place 0 of the reel arrays belongs to no reel; the reels are numbered from 1.
        g.ReelPos = {0, static_cast<int16>(c.stops.left), static_cast<int16>(c.stops.centre),
                     static_cast<int16>(c.stops.right)};
        g.ReelState = {0, 1, 1, 1};
        g.BonusFlags[1] = static_cast<int16>(c.bigFlag);
        g.BonusFlags[2] = static_cast<int16>(c.regularFlag);
        g.Medals = static_cast<int16>(c.medals);
        g.PayoutBalance = static_cast<int16>(c.balance);
        EXPECT_EQ(payOut(g), PayoutEnd::medalsLeft) << c.name;
        EXPECT_EQ(g.Medals, c.medalsAfter) << c.name;
        EXPECT_EQ(g.PayoutBalance, c.balanceAfter) << c.name;
        EXPECT_EQ(g.BigBonusCount, c.big) << c.name;
        EXPECT_EQ(g.RegularBonusCount, c.regular) << c.name;
        // With both flags set, a big bonus clears flag 1 and leaves flag 2, so the regular bonus
        // is still owed.
        EXPECT_EQ(g.BonusFlags[1], c.bigFlagAfter) << c.name;
        EXPECT_EQ(g.BonusFlags[2], c.regularFlagAfter) << c.name;
        EXPECT_EQ(g.BonusMusic, 0) << c.name;
    }
}

TEST(PayOut, ALosingGameWithNoMedalsLeftIsTheCoinOutEnding) {
    Machine g = testing::freshMachine();
    // Left 5 shows 3,5,2; centre 5 shows 4,5,7; right 5 shows 6,4,3: no line pays.
    g.ReelPos = {0, 5, 5, 5};
    g.ReelState = {0, 1, 1, 1};
    g.Medals = 0;
    // Checked first, so that a change to the strips which made this window pay would fail here and
    // not as a wrong ending.
    ASSERT_EQ(gameTotal(evaluateLines(g)), 0);
    EXPECT_EQ(payOut(g), PayoutEnd::coinOut);
}

// With a total of 15, the balance goes from 300 to 300 - 9 * 15 = 165 and the medals from 10 to
// 25. The expected values are worked out from the total, so the test holds for another small win
// too.
TEST(PayOut, BalanceFallsByNinePerMedalAndStopsAtZero) {
    Machine g = testing::freshMachine();
    // Left 3 shows 6,4,3 (top 3); centre 19 shows 6,7,3; right 1 slid by 4 shows 6,4,3: 3-3-3 top.
    g.ReelPos = {0, 3, 19, 8};
    g.ReelState = {0, 1, 1, 1};
    const LineEvaluation lines = evaluateLines(g);
    const int total = gameTotal(lines);
    ASSERT_GT(total, 0);
    g.PayoutBalance = 300;
    g.Medals = 10;
    payOut(g);
    EXPECT_EQ(g.PayoutBalance, std::max(300 - 9 * total, 0));
    EXPECT_EQ(g.Medals, 10 + total);
    // The second payout starts from less than one medal's 9, so the first medal alone would take
    // the balance to -4 if it did not stop at 0.
    g.PayoutBalance = 5;
    payOut(g);
    EXPECT_EQ(g.PayoutBalance, 0);
}

// A beeper that plays as fast as the game waits for it.
class TickingWait final : public PlaybackWait {
public:
    // Each wait moves the player on by one tick, so a sound runs to its end with no real timer.
    // The pointer must be set before anything is played, since it is used here without a check.
    void waitForTick() override { player->tick(); }
    // Not owned. It is filled in after construction, because the player itself needs the wait
    // object to be built.
    MusicPlayer* player = nullptr;
};

// Keeps the total of each gamePaid call, so a test can see both what was reported and how often.
class PaidTotals final : public GameEvents {
public:
    void gamePaid(const GameState&, const LineEvaluation&, int total) override {
        totals.push_back(total);
    }
    std::vector<int> totals;
};

// All that the two ways of paying are compared on. The defaulted comparison covers each member,
// the list of reported totals included, so a field added here is compared without further work.
struct Paid {
    PayoutEnd end;
    int medals, balance, big, regular, bigFlag, regularFlag, bonusMusic;
    std::vector<int> totals;
    bool operator==(const Paid&) const = default;
};

// Builds a new machine for each call, so two calls with the same arguments differ only in the
// music player. A null player gives the quiet machine.
Paid paidWith(MusicPlayer* music, Window stops, int bigFlag, int regularFlag, int medals) {
    Machine g = testing::freshMachine();
    PaidTotals events;
    g.host.music = music;
    g.host.events = &events;
    g.ReelPos = {0, static_cast<int16>(stops.left), static_cast<int16>(stops.centre),
                 static_cast<int16>(stops.right)};
    g.ReelState = {0, 1, 1, 1};
    g.BonusFlags[1] = static_cast<int16>(bigFlag);
    g.BonusFlags[2] = static_cast<int16>(regularFlag);
    g.Medals = static_cast<int16>(medals);
    g.PayoutBalance = 300;
    const PayoutEnd end = payOut(g);
    // The values follow the order in which Paid declares its members; several neighbours are plain
    // ints, so a swapped pair would still compile.
    return {end,
            g.Medals,
            g.PayoutBalance,
            g.BigBonusCount,
            g.RegularBonusCount,
            g.BonusFlags[1],
            g.BonusFlags[2],
            g.BonusMusic,
            events.totals};
}

// A machine with nothing to sound or show pays most games all at once; one with a beeper pays
// every medal with its sound. Both end every payout alike, near the count's limits too.
TEST(PayOut, AQuietMachineEndsEveryPayoutAsOneThatSoundsEachMedal) {
    struct Case {
        const char* name;
        Window stops;
        int bigFlag, regularFlag, medals;
    };
    // 29800 + 365 would be 30165, so that payout meets the limit of 30000 partway through its
    // medals. Both ways must stop at the same count there, and must also agree when the count
    // starts below zero.
    const Case cases[] = {
        {"big bonus", {1, 1, 1}, 1, 0, 50},
        {"regular bonus", {1, 1, 2}, 0, 1, 50},
        {"3-3-3 on the top line", {3, 19, 8}, 0, 0, 10},
        {"a big bonus near the top of the count", {1, 1, 1}, 1, 0, 29800},
        {"a small win at the top", {3, 19, 8}, 0, 0, 30000},
        {"a small win below zero", {3, 19, 8}, 0, 0, -5},
        {"nothing paid, no medals: the coin-out", {5, 5, 5}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TickingWait wait;
        // The player and its wait refer to each other, so the wait is built first and then given
        // the player's address.
        MusicPlayer music{wait};
        wait.player = &music;
        const Paid quiet = paidWith(nullptr, c.stops, c.bigFlag, c.regularFlag, c.medals);
        const Paid sounded = paidWith(&music, c.stops, c.bigFlag, c.regularFlag, c.medals);
        EXPECT_TRUE(quiet == sounded)
            << c.name << ": medals " << quiet.medals << " and " << sounded.medals << ", balance "
            << quiet.balance << " and " << sounded.balance;
        // One report for each payout, not one for each medal. The equality above extends this to
        // the sounding machine.
        EXPECT_EQ(quiet.totals.size(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace velmo
