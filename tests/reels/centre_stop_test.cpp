// The centre reel's stop: pairing with the left reel, the symbol-7 middle row, and refusals.
#include "reels/centre_stop.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "reel_test_support.h"
#include "reels/left_stop.h"

namespace velmo {
namespace {

using reeltest::flagText;
using reeltest::makeGame;
using reeltest::pairOnSomeLine;
using reeltest::restingStop;
using reeltest::Rows;
using reeltest::rowsAt;
using reeltest::setFlags;

// Starts from a fresh machine on every call, so no flag or position carries over between cases.
// Flags not listed are cleared, and the right reel is set to stop 1.
GameState gameAt(int left, int centre, std::initializer_list<int> flags) {
    GameState g = makeGame();
    reeltest::placeReels(g, left, centre, 1);
    setFlags(g, flags);
    return g;
}

struct StopCase {
    const char* name;
    int left, centre;
    std::initializer_list<int> flags;
    int slide;
    Rows rows;  // the centre reel at rest, bottom to top
};

TEST(StopCentreReel, WorkedExamples) {
    // In the overruled case the left reel shows 6, 1, 6 and the centre, at 4, has its only 6 in
    // window entry 7. Beside the left's top row that gives slide 5, but beside the bottom row
    // entry 7 is out of reach, and this later search replaces the 5 with 0. With the centre at 10
    // a 6 is in entry 1, which the bottom row's search takes with slide 1.
    const StopCase cases[] = {
        {"big bonus, 1-1 on the middle line at once", 1, 1, {1}, 1, {4, 1, 7}},
        {"big bonus, the 1 arrives after five", 1, 18, {1}, 5, {4, 1, 7}},
        {"big bonus, no 1 or 2 reachable: 6-6 on the top line", 1, 4, {1}, 5, {3, 4, 6}},
        {"big bonus, no pair at all: stop at once", 1, 2, {1}, 1, {1, 7, 3}},
        {"flag 5, top search overruled by the bottom one", 8, 4, {5}, 0, {}},
        {"flag 5, 6-6 on the bottom line", 8, 10, {5}, 1, {6, 7, 2}},
        {"flag 6, 7-7 on the falling diagonal", 13, 1, {6}, 2, {1, 7, 3}},
        {"a bonus pending overrules flag 6: 6-6 on the top line", 1, 4, {1, 6}, 5, {3, 4, 6}},
        {"big bonus, 2-2 on the middle line", 13, 9, {1}, 3, {7, 2, 3}},
        {"regular bonus pairs the 1s as well", 1, 18, {2}, 5, {4, 1, 7}},
        {"big bonus with only 5s to pair: 5-5 on the bottom line", 13, 12, {1}, 3, {4, 5, 7}},
        {"flag 3 with no 3 or 4 on the left is refused", 7, 1, {3}, 0, {}},
        {"flag 5 with no 6 in reach pairs the 3s", 3, 12, {5}, 1, {2, 3, 4}},
    };
    for (const auto& c : cases) {
        GameState g = gameAt(c.left, c.centre, c.flags);
        const int slide = stopCentreReel(g);
        EXPECT_EQ(slide, c.slide) << c.name;
        // Slide 0 is a refusal and has no resting place: restingStop would turn it into the stop
        // before the current one. Such cases carry empty rows.
        if (slide != 0) {
            EXPECT_EQ(rowsAt(g, kCentreReel, restingStop(c.centre, slide)), c.rows) << c.name;
        }
    }
}

// The slide counts down from 5 to 1 towards the stop that puts a 6 on the middle row: positions 5
// to 9 all rest at 9, positions 14 to 18 at 18. Elsewhere no 6 is in reach, and the left has no 3
// to pair instead, so the stop is refused. Element 0 of the table is unused, as stops count from
// 1.
TEST(StopCentreReel, FlagFiveAloneBesideALeftMiddleSix) {
    // Left stop 7 shows 2, 6, 1; only a 6 on the centre's middle row pairs it.
    const std::array<int, kStops + 1> expected = {0, 0, 0, 0, 0, 5, 4, 3, 2, 1, 0,
                                                  0, 0, 0, 5, 4, 3, 2, 1, 0, 0, 0};
    for (int centre = 1; centre <= kStops; ++centre) {
        GameState g = gameAt(7, centre, {5});
        const int slide = stopCentreReel(g);
        EXPECT_EQ(slide, expected[centre]) << "centre at " << centre;
        if (slide != 0) {
            const Rows rest = {4, 6, 7};
            EXPECT_EQ(rowsAt(g, kCentreReel, restingStop(centre, slide)), rest)
                << "centre at " << centre;
        }
    }
}

TEST(StopCentreReel, NoFlagStopsAtOnceEverywhere) {
    for (int left = 1; left <= kStops; ++left) {
        for (int centre = 1; centre <= kStops; ++centre) {
            GameState g = gameAt(left, centre, {});
            EXPECT_EQ(stopCentreReel(g), 1) << left << "/" << centre;
        }
    }
}

TEST(StopCentreReel, FlagsThreeAndFourAreNeverRefusedWhereTheLeftCanRest) {
    for (int target : {3, 4}) {
        for (int leftStart = 1; leftStart <= kStops; ++leftStart) {
            GameState g = gameAt(leftStart, 1, {target});
            // The left stop must be one the left reel itself chooses for the flag, because others
            // can be refused, as left 7 is for flag 3. From start 1 with flag 3 the slide is 5 and
            // the reel rests at 5, showing 3, 5, 2.
            const int left = restingStop(leftStart, stopLeftReel(g));
            for (int centre = 1; centre <= kStops; ++centre) {
                g.ReelPos[kLeftReel] = static_cast<int16>(left);
                g.ReelPos[kCentreReel] = static_cast<int16>(centre);
                const int slide = stopCentreReel(g);
                // Fatal, because the rows read next belong to the resting stop, and slide 0 has
                // none.
                ASSERT_NE(slide, 0)
                    << "flag " << target << " left " << left << " centre " << centre;
                const Rows centreRows = rowsAt(g, kCentreReel, restingStop(centre, slide));
                EXPECT_TRUE(pairOnSomeLine(rowsAt(g, kLeftReel, left), centreRows, target))
                    << "flag " << target << " left " << left << " centre " << centre;
            }
        }
    }
}

TEST(StopCentreReel, OnlyFlagFiveAloneIsEverRefused) {
    // Every left stop and centre position; flags 3 and 4 are left out, as they are covered
    // where the left reel can rest for them.
    const std::initializer_list<int> neverRefused[] = {
        {}, {1}, {2}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 5}, {1, 6}, {2, 6}, {6},
    };
    for (const auto& flags : neverRefused) {
        for (int left = 1; left <= kStops; ++left) {
            for (int centre = 1; centre <= kStops; ++centre) {
                GameState g = gameAt(left, centre, flags);
                EXPECT_NE(stopCentreReel(g), 0)
                    << flagText(g) << " left " << left << " centre " << centre;
            }
        }
    }
    // Without this count the test would still pass if flag 5 alone were never refused, and the
    // sets above would prove nothing special about it.
    int refusals = 0;
    for (int left = 1; left <= kStops; ++left) {
        for (int centre = 1; centre <= kStops; ++centre) {
            GameState g = gameAt(left, centre, {5});
            if (stopCentreReel(g) == 0) ++refusals;
        }
    }
    EXPECT_GT(refusals, 0);
}

// For this flag the left reel brings its 7 to the top or bottom row, and the centre's middle row
// lies on a diagonal with either. Left 13 shows 5, 2, 7; centre 1 with slide 2 shows 1, 7, 3, so
// the 7s share the falling diagonal.
TEST(StopCentreReel, SymbolSevenFlagPutsASevenOnTheMiddleRow) {
    for (int left = 1; left <= kStops; ++left) {
        for (int centre = 1; centre <= kStops; ++centre) {
            GameState g = gameAt(left, centre, {6});
            const int slide = stopCentreReel(g);
            EXPECT_EQ(rowsAt(g, kCentreReel, restingStop(centre, slide))[1], 7)
                << left << "/" << centre;
        }
    }
}

TEST(CentrePairSlide, EachSearchReplacesTheLast) {
    struct Case {
        const char* name;
        int left, centre, symbol, slide;
    };
    const Case cases[] = {
        {"left 6, 1, 6: the bottom row's search gives 0", 8, 4, 6, 0},
        {"left 6, 1, 6: the bottom row's search finds the 6", 8, 10, 6, 1},
        {"symbol not on the left", 8, 10, 3, 0},
        {"left top 1 beside the centre top", 7, 21, 1, 1},
    };
    for (const auto& c : cases) {
        GameState g = gameAt(c.left, c.centre, {});
        fillSymbolWindow(g, kCentreReel);
        EXPECT_EQ(centrePairSlide(g, c.symbol), c.slide) << c.name;
    }
}

TEST(CentreTargetSlide, CandidatesPerLeftRow) {
    struct Case {
        const char* name;
        ReelRow leftRow;
        int at;  // the only window entry holding the target, 0 for none
        int slide;
    };
    // Slide s brings entries s, s + 1 and s + 2 to the bottom, middle and top rows, and s runs
    // from 1 to 5. A left bottom symbol pairs with the centre's bottom or middle, a left middle
    // one with the middle only, a left top one with the middle or top. The shortest slide that
    // does it is expected: entry 4 beside the left's top row needs 2 to reach the top, beside the
    // middle row 3. Entry 7 would need slide 6 for the middle row, so only the left's top row can
    // use it.
    const Case cases[] = {
        {"bottom: entry 1 is the centre bottom", ReelRow::Bottom, 1, 1},
        {"bottom: entry 2 is the centre middle", ReelRow::Bottom, 2, 1},
        {"bottom: entry 3", ReelRow::Bottom, 3, 2},
        {"bottom: entry 6", ReelRow::Bottom, 6, 5},
        {"bottom: entry 7 is out of reach", ReelRow::Bottom, 7, 0},
        {"middle: entry 1 shares no line", ReelRow::Middle, 1, 0},
        {"middle: entry 2", ReelRow::Middle, 2, 1},
        {"middle: entry 4", ReelRow::Middle, 4, 3},
        {"middle: entry 6", ReelRow::Middle, 6, 5},
        {"middle: entry 7 is out of reach", ReelRow::Middle, 7, 0},
        {"top: entry 1 shares no line", ReelRow::Top, 1, 0},
        {"top: entry 2 is the centre middle", ReelRow::Top, 2, 1},
        {"top: entry 3 is the centre top", ReelRow::Top, 3, 1},
        {"top: entry 4", ReelRow::Top, 4, 2},
        {"top: entry 7", ReelRow::Top, 7, 5},
        {"no target", ReelRow::Top, 0, 0},
    };
    for (const auto& c : cases) {
        GameState g = makeGame();
        for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = static_cast<int16>(k == c.at ? 3 : 5);
        EXPECT_EQ(centreTargetSlide(g, c.leftRow, 3), c.slide) << c.name;
    }
}

TEST(CentreTargetSlide, TheNearestOfSeveralTargetsWins) {
    GameState g = makeGame();
    const std::array<int, 7> window = {5, 5, 5, 3, 5, 3, 3};
    for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = static_cast<int16>(window[k - 1]);
    // The targets are in entries 4, 6 and 7, and entry 4 decides all three results: slide 3 puts
    // it on the middle row, slide 2 on the top.
    EXPECT_EQ(centreTargetSlide(g, ReelRow::Bottom, 3), 3);
    EXPECT_EQ(centreTargetSlide(g, ReelRow::Middle, 3), 3);
    EXPECT_EQ(centreTargetSlide(g, ReelRow::Top, 3), 2);
}

// A centre reel off its strip's numbers (before the first stop, past the last, a turn on) shows
// the rows of the stop it wraps to, and stops as it would there, for every flag set.
TEST(StopCentreReel, OffTheStripsNumbersStopsAsAtTheStopItWrapsTo) {
    struct Case {
        int position;
        int wrapsTo;
    };
    // Positions wrap by whole turns of 21 stops, with 21 itself in place of 0: -17 + 21 is 4, 30 -
    // 21 is 9, and 42 gives 21.
    const Case cases[] = {{0, 21}, {-1, 20}, {-17, 4}, {22, 1}, {30, 9}, {42, 21}};
    GameState g = makeGame();
    for (const auto& c : cases)
        for (int left = 1; left <= kStops; ++left)
            for (int mask = 0; mask < 64; ++mask) {
                g.ReelPos[kLeftReel] = static_cast<int16>(left);
                reeltest::setFlagMask(g, mask);
                g.ReelPos[kCentreReel] = static_cast<int16>(c.wrapsTo);
                const int expected = stopCentreReel(g);
                const auto window = g.SymbolWindow;
                // Cleared so that the second stop has to fill the window itself; otherwise the
                // comparison below could pass on what the first one left.
                g.SymbolWindow = {};
                g.ReelPos[kCentreReel] = static_cast<int16>(c.position);
                ASSERT_EQ(stopCentreReel(g), expected)
                    << "at " << c.position << ", left " << left << ", flags " << flagText(g);
                ASSERT_EQ(g.SymbolWindow, window) << "at " << c.position;
            }
}

// The pair search against its definition at every left and centre stop and for every symbol:
// the searches beside the left reel's top, middle and bottom rows showing the symbol, made in
// that order, each replacing the one before, even with 0.
TEST(CentrePairSlide, IsTheLastOfItsSearchesTopToBottom) {
    GameState g = makeGame();
    for (int left = 1; left <= kStops; ++left)
        for (int centre = 1; centre <= kStops; ++centre) {
            reeltest::placeReels(g, left, centre, 1);
            // Both the pair search and the expected value read this window, so one left over from
            // the previous centre stop would mislead both alike and go unnoticed.
            fillSymbolWindow(g, kCentreReel);
            for (int symbol = 1; symbol <= kSymbols; ++symbol) {
                int expected = 0;
                for (ReelRow row : {ReelRow::Top, ReelRow::Middle, ReelRow::Bottom}) {
                    if (reelSymbol(g, kLeftReel, row) == symbol)
                        expected = centreTargetSlide(g, row, symbol);
                }
                ASSERT_EQ(centrePairSlide(g, symbol), expected)
                    << "left " << left << ", centre " << centre << ", symbol " << symbol;
            }
        }
}

}  // namespace
}  // namespace velmo
