// The bonus lamp's check: a pair of 1s on any of the five lines, and nothing else.
#include "reels/bonus_alignment.h"

#include <gtest/gtest.h>

#include "reel_test_support.h"

namespace velmo {
namespace {

using reeltest::makeGame;

// A line joins a left row to a centre row: equal rows lie on the straight lines, and the left top
// or left bottom row meets the centre middle row on a diagonal. Left 9 with centre 1 has its 1s on
// the bottom and middle rows, so the rising diagonal lights the lamp. Left 9 with centre 21 has
// them on the bottom and top rows, which no line joins.
TEST(CheckBonusAlignment, LightsOnlyForAPairOfOnesOnALine) {
    // Left 1 at stop 7: top at 7, middle at 8, bottom at 9. Centre 1 at stop 21: top at 21,
    // middle at 1, bottom at 2.
    struct Case {
        const char* name;
        int left, centre;
        int lamp;
    };
    const Case cases[] = {
        {"left 7,1,6 and centre 4,1,7: middle line", 1, 1, 1},
        {"bottom line", 9, 2, 1},
        {"rising diagonal", 9, 1, 1},
        {"middle line", 8, 1, 1},
        {"falling diagonal", 7, 1, 1},
        {"top line", 7, 21, 1},
        {"left bottom and centre top share no line", 9, 21, 0},
        {"left 2,7,1 and centre 1,7,3: top and bottom share no line", 21, 2, 0},
        {"left middle and centre bottom share no line", 8, 2, 0},
        {"left middle and centre top share no line", 8, 21, 0},
        {"left 5,2,7 and centre 7,2,3: a pair of 2s", 13, 11, 0},
        {"a pair of 3s", 3, 2, 0},
        {"no pair", 4, 4, 0},
    };
    for (const auto& c : cases) {
        GameState g = makeGame();
        reeltest::placeReels(g, c.left, c.centre, 5);
        checkBonusAlignment(g);
        EXPECT_EQ(g.ReachLamp, c.lamp) << c.name;
    }
}

// Sweeps all pairs of stops with the lamp already lit, including those that hold no pair of 1s.
// The check may set the lamp but not clear it, so a state used twice would carry the old result
// over.
TEST(CheckBonusAlignment, NeverPutsTheLampOut) {
    for (int left = 1; left <= kStops; ++left) {
        for (int centre = 1; centre <= kStops; ++centre) {
            GameState g = makeGame();
            reeltest::placeReels(g, left, centre, 1);
            g.ReachLamp = 1;
            checkBonusAlignment(g);
            EXPECT_EQ(g.ReachLamp, 1) << left << "/" << centre;
        }
    }
}

TEST(CheckBonusAlignment, ReadsOnlyTheLeftAndCentreReels) {
    for (int right = 1; right <= kStops; ++right) {
        GameState lit = makeGame();
        reeltest::placeReels(lit, 1, 1, right);
        checkBonusAlignment(lit);
        EXPECT_EQ(lit.ReachLamp, 1) << right;
        // A second fresh state is needed because the check leaves a lit lamp lit.
        GameState dark = makeGame();
        reeltest::placeReels(dark, 21, 2, right);
        checkBonusAlignment(dark);
        EXPECT_EQ(dark.ReachLamp, 0) << right;
    }
}

TEST(CheckBonusAlignment, LightsAfterStartUpWithoutAnyFlag) {
    GameState g = makeGame();
    reeltest::placeReels(g, 21, 21, 21);
    // State 2 means one more pass: the step takes 21 round to 1 and the count-down turns 2 into 1.
    // The left reel then shows 7, 1, 6 and the centre 4, 1, 7, a pair of 1s on the middle line.
    g.ReelState = {0, 2, 2, 2};
    stepReels(g);
    countDownReels(g);
    ASSERT_EQ(g.ReelState[kCentreReel], 1);
    checkBonusAlignment(g);
    EXPECT_EQ(g.ReachLamp, 1);
}

}  // namespace
}  // namespace velmo
