// Stop arithmetic, reel motion and count-down, the rows in view and the symbol window.
#include "reels/reel_model.h"

#include <gtest/gtest.h>

#include "reel_test_support.h"

namespace velmo {
namespace {

using reeltest::makeGame;
using reeltest::Rows;
using reeltest::rowsAt;

// Negative distances matter because the C++ remainder keeps the sign of the dividend. One stop
// before 1 must come out as 21, and twenty back from 1 is -19, which is stop 2 after a full turn
// is added.
TEST(StopAt, WrapsAroundTheStrip) {
    struct Case {
        const char* name;
        int p, d, expected;
    };
    const Case cases[] = {
        {"after the last stop comes the first", 21, 1, 1},
        {"before the first stop is the last", 1, -1, 21},
        {"two before the first", 1, -2, 20},
        {"two before the second", 2, -2, 21},
        {"four after stop 20", 20, 4, 3},
        {"no distance", 5, 0, 5},
        {"twenty back from 21", 21, -20, 1},
        {"twenty back from 1", 1, -20, 2},
        {"a whole turn", 7, 21, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(stopAt(c.p, c.d), c.expected) << c.name;
}

TEST(StopAt, MatchesTheOneAndTwoStopForms) {
    for (int p = 1; p <= kStops; ++p) {
        EXPECT_EQ(stopAt(p, 1), p % 21 + 1) << p;
        EXPECT_EQ(stopAt(p, -1), (p + 19) % 21 + 1) << p;
        EXPECT_EQ(stopAt(p, -2), (p + 18) % 21 + 1) << p;
        // These distances cover what a stop needs: the bottom row lies two stops back, and slide 5
        // moves four stops on.
        for (int d = -2; d <= 4; ++d) {
            EXPECT_GE(stopAt(p, d), 1);
            EXPECT_LE(stopAt(p, d), kStops);
        }
    }
}

// Runs the passes after a slide was stored: step, then count down, until the reel rests.
int passesUntilRest(GameState& g, int reel) {
    int passes = 0;
    // The limit ends the loop for a reel in state 0, which keeps spinning and would not reach
    // state 1.
    while (g.ReelState[reel] != 1 && passes < 30) {
        stepReels(g);
        countDownReels(g);
        ++passes;
    }
    return passes;
}

// Depends on the order within a pass: the reel moves first, then the count goes down. With slide 5
// at 18 the state runs 5, 4, 3, 2, 1 over four passes, and the position 19, 20, 21, 1. Counting
// down first would end the slide one stop short.
TEST(StepReels, ASlideMovesTheReelSlideMinusOneStops) {
    struct Case {
        const char* name;
        int position, slide, rest;
    };
    const Case cases[] = {
        {"slide 1 stops at once", 18, 1, 18}, {"slide 2 moves one stop", 18, 2, 19},
        {"slide 4 moves to 21", 18, 4, 21},   {"slide 5 at 18 wraps round to 1", 18, 5, 1},
        {"slide 3 from 21", 21, 3, 2},
    };
    for (const auto& c : cases) {
        for (int reel = 1; reel <= kReels; ++reel) {
            GameState g = makeGame();
            // The other two reels are put at rest, so the passes affect just the reel under test.
            g.ReelState = {0, 1, 1, 1};
            g.ReelPos[reel] = static_cast<int16>(c.position);
            g.ReelState[reel] = static_cast<int16>(c.slide);
            EXPECT_EQ(passesUntilRest(g, reel), c.slide - 1) << c.name << ", reel " << reel;
            EXPECT_EQ(g.ReelPos[reel], c.rest) << c.name << ", reel " << reel;
        }
    }
}

TEST(StepReels, MovesEveryReelNotAtRestAndOnlyThose) {
    GameState g = makeGame();
    reeltest::placeReels(g, 21, 10, 20);
    // One reel in each kind of state: 0 spins on without a count, 1 rests, and anything above 1 is
    // still counting down to rest.
    g.ReelState = {0, 0, 1, 3};
    stepReels(g);
    EXPECT_EQ(g.ReelPos[1], 1) << "spinning reel moves";
    EXPECT_EQ(g.ReelPos[2], 10) << "reel at rest stays";
    EXPECT_EQ(g.ReelPos[3], 21) << "stopping reel moves";
    countDownReels(g);
    EXPECT_EQ(g.ReelState[1], 0) << "spinning reel keeps spinning";
    EXPECT_EQ(g.ReelState[2], 1) << "reel at rest keeps its state";
    EXPECT_EQ(g.ReelState[3], 2) << "stopping reel counts down";
}

// State 0 must not be counted down, or it would leave the spinning state. Twenty-one passes make
// one whole turn, so the reel passes each stop and ends back at 5.
TEST(StepReels, ARefusedStopLeavesTheReelSpinning) {
    GameState g = makeGame();
    reeltest::placeReels(g, 1, 5, 1);
    g.ReelState = {0, 1, 0, 0};
    for (int pass = 1; pass <= 21; ++pass) {
        stepReels(g);
        countDownReels(g);
        EXPECT_EQ(g.ReelState[2], 0);
        EXPECT_EQ(g.ReelPos[2], stopAt(5, pass));
    }
}

TEST(StepReels, FirstPassAfterStartUpRestsEveryReelAtStopOne) {
    GameState g = makeGame();
    reeltest::placeReels(g, 21, 21, 21);
    g.ReelState = {0, 2, 2, 2};
    stepReels(g);
    countDownReels(g);
    // Entry 0 is padding, as reels are numbered from 1. One pass from 21 in state 2 brings each
    // reel to stop 1, where the two lower rows come from stops 20 and 21.
    const Rows expected[] = {{}, {7, 1, 6}, {4, 1, 7}, {3, 1, 2}};
    for (int reel = 1; reel <= kReels; ++reel) {
        EXPECT_EQ(g.ReelPos[reel], 1);
        EXPECT_EQ(g.ReelState[reel], 1);
        const Rows shown = {reelSymbol(g, reel, ReelRow::Bottom),
                            reelSymbol(g, reel, ReelRow::Middle),
                            reelSymbol(g, reel, ReelRow::Top)};
        EXPECT_EQ(shown, expected[reel]) << "reel " << reel;
    }
}

TEST(ReelSymbol, ReadsTopAsThePositionAndTheRowsBelowAsTheStopsBefore) {
    GameState g = makeGame();
    for (int reel = 1; reel <= kReels; ++reel) {
        for (int p = 1; p <= kStops; ++p) {
            g.ReelPos[reel] = static_cast<int16>(p);
            const auto& strip = g.ReelStrip[reel];
            EXPECT_EQ(reelSymbol(g, reel, ReelRow::Top), strip[p]);
            EXPECT_EQ(reelSymbol(g, reel, ReelRow::Middle), strip[p == 1 ? 21 : p - 1]);
            // The bottom row wraps for two positions: 1 reads stop 20 and 2 reads stop 21.
            EXPECT_EQ(reelSymbol(g, reel, ReelRow::Bottom), strip[p <= 2 ? p + 19 : p - 2]);
        }
    }
}

// Entry k holds the stop k - 3 after the position, so entry 3 is the stop now on the top row,
// entries 1 and 2 are the rows below it, and 4 to 7 are the stops to come. From position 1, entry
// 1 is two stops back, at stop 20.
TEST(FillSymbolWindow, LeftReelAtTheEndsOfTheStrip) {
    struct Case {
        const char* name;
        int position;
        std::array<int, 7> window;
    };
    const Case cases[] = {
        {"position 1: stops 20, 21, 1..5", 1, {7, 1, 6, 4, 3, 5, 2}},
        {"position 21: stops 19..21, 1..4", 21, {2, 7, 1, 6, 4, 3, 5}},
        {"position 13", 13, {5, 2, 7, 1, 6, 4, 3}},
        // Outside 1..21 the strip is read around: the same stop one turn away.
        {"position 0, as 21", 0, {2, 7, 1, 6, 4, 3, 5}},
        {"position 22, as 1", 22, {7, 1, 6, 4, 3, 5, 2}},
    };
    for (const auto& c : cases) {
        GameState g = makeGame();
        g.ReelPos[kLeftReel] = static_cast<int16>(c.position);
        fillSymbolWindow(g, kLeftReel);
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(g.SymbolWindow[k], c.window[k - 1]) << c.name;
    }
}

// The stop searches rest on this identity: slide s ends with entries s, s+1 and s+2 as bottom,
// middle and top. The top row is the stop s - 1 after the position, which is entry s + 2. The
// longest slide, 5, shows entries 5 to 7, so seven entries are just enough.
TEST(FillSymbolWindow, ASlideShowsThreeConsecutiveWindowEntries) {
    GameState g = makeGame();
    for (int reel = 1; reel <= kReels; ++reel) {
        for (int p = 1; p <= kStops; ++p) {
            g.ReelPos[reel] = static_cast<int16>(p);
            fillSymbolWindow(g, reel);
            const auto& sw = g.SymbolWindow;
            for (int s = 1; s <= 5; ++s) {
                const Rows expected = {sw[s], sw[s + 1], sw[s + 2]};
                EXPECT_EQ(rowsAt(g, reel, reeltest::restingStop(p, s)), expected)
                    << "reel " << reel << " position " << p << " slide " << s;
            }
        }
    }
}

}  // namespace
}  // namespace velmo
