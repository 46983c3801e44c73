// The left reel's stop: bonus slides, the small-win targets, keeping 7 out of view, and the
// exact use of the random generator.
#include "reels/left_stop.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <set>
#include <vector>

#include "reel_test_support.h"

namespace velmo {
namespace {

using reeltest::flagText;
using reeltest::makeGame;
using reeltest::restingStop;
using reeltest::Rows;
using reeltest::rowsAt;
using reeltest::setFlags;
using reeltest::shows;

struct StopCase {
    const char* name;
    int position;
    std::initializer_list<int> flags;
    int slide;
    // The slide counts the current stop as 1, so the rest is position + slide - 1, wrapped to the
    // strip: 18 with slide 5 gives 22, which is stop 1.
    int rest;
    Rows rows;  // bottom, middle, top once at rest
};

TEST(StopLeftReel, WorkedExamples) {
    // At position 1 the window is 7, 1, 6, 4, 3, 5, 2, with the 3 in entry 5. Flag 3 takes slide
    // 5, which puts it on the bottom row, and not slide 3, which would put it on the top. At 13
    // with no flag the window is 5, 2, 7, 1, 6, 4, 3, and slide 4 shows entries 4 to 6, the first
    // three clear of the 7.
    const StopCase cases[] = {
        {"big bonus at 3", 3, {1}, 3, 5, {3, 5, 2}},
        {"regular bonus at 18", 18, {2}, 3, 20, {5, 2, 7}},
        {"big bonus at 18", 18, {1}, 5, 1, {7, 1, 6}},
        {"both bonus flags use the big row", 18, {1, 2}, 5, 1, {7, 1, 6}},
        {"regular bonus ignores a small-win flag", 18, {2, 6}, 3, 20, {5, 2, 7}},
        {"symbol-7 flag at 13, first 7 in entry 3", 13, {6}, 1, 13, {5, 2, 7}},
        {"symbol-7 flag at 11, first 7 in entry 5", 11, {6}, 5, 15, {7, 1, 6}},
        {"flag 5 at 1 keeps the 7 beside the 6", 1, {5}, 1, 1, {7, 1, 6}},
        {"flag 3 at 1 takes five, not three", 1, {3}, 5, 5, {3, 5, 2}},
        {"flag 4 at 21", 21, {4}, 5, 4, {4, 3, 5}},
        {"no flag at 13 moves the 7 away", 13, {}, 4, 16, {1, 6, 4}},
        {"no flag with a 7 about to enter", 12, {}, 1, 12, {3, 5, 2}},
    };
    for (const auto& c : cases) {
        GameState g = makeGame();
        g.ReelPos[kLeftReel] = static_cast<int16>(c.position);
        setFlags(g, c.flags);
        // Comparing generator states also catches a stop that draws a number and then does not use
        // it, which the slide alone would not show.
        const auto before = g.Random.state();
        const int slide = stopLeftReel(g);
        EXPECT_EQ(slide, c.slide) << c.name;
        EXPECT_EQ(restingStop(c.position, slide), c.rest) << c.name;
        EXPECT_EQ(rowsAt(g, kLeftReel, c.rest), c.rows) << c.name;
        EXPECT_EQ(g.Random.state(), before) << c.name << ": no random number needed";
    }
}

TEST(StopLeftReel, FlagSlidesByTheFirstWindowEntryHoldingTheSymbol) {
    struct Case {
        const char* name;
        int flag;
        int position;
        int slide;
        int rest;
        Rows rows;
    };
    // Entries 4, 6 and 7 come to the top row, a slide of the entry less 2, while entry 5 goes to
    // the bottom with slide 5. The flags differ at entry 2: a 6 may stay on the middle row, but a
    // 7 is moved down to the bottom with slide 2. Only the first match counts: position 7 shows 2,
    // 6, 1 with another 6 in entry 4, and the 6 in entry 2 settles it.
    const Case cases[] = {
        {"7 first in entry 1 stays on the bottom", 6, 15, 1, 15, {7, 1, 6}},
        {"7 first in entry 2 drops to the bottom", 6, 14, 2, 15, {7, 1, 6}},
        {"7 first in entry 3 stays on the top", 6, 13, 1, 13, {5, 2, 7}},
        {"7 first in entry 4 comes to the top", 6, 12, 2, 13, {5, 2, 7}},
        {"7 first in entry 5 comes to the bottom", 6, 11, 5, 15, {7, 1, 6}},
        {"7 first in entry 6 comes to the top", 6, 10, 4, 13, {5, 2, 7}},
        {"7 first in entry 7 comes to the top", 6, 9, 5, 13, {5, 2, 7}},
        {"6 first in entry 1 stays on the bottom", 5, 3, 1, 3, {6, 4, 3}},
        {"6 first in entry 2 stays on the middle", 5, 7, 1, 7, {2, 6, 1}},
        {"6 first in entry 3 stays on the top", 5, 1, 1, 1, {7, 1, 6}},
        {"6 first in entry 4 comes to the top", 5, 5, 2, 6, {5, 2, 6}},
        {"6 first in entry 5 comes to the bottom", 5, 13, 5, 17, {6, 4, 3}},
        {"6 first in entry 6 comes to the top", 5, 12, 4, 15, {7, 1, 6}},
        {"6 first in entry 7 comes to the top", 5, 18, 5, 1, {7, 1, 6}},
    };
    for (const auto& c : cases) {
        GameState g = makeGame();
        g.ReelPos[kLeftReel] = static_cast<int16>(c.position);
        setFlags(g, {c.flag});
        const int slide = stopLeftReel(g);
        EXPECT_EQ(slide, c.slide) << c.name;
        EXPECT_EQ(restingStop(c.position, slide), c.rest) << c.name;
        EXPECT_EQ(rowsAt(g, kLeftReel, c.rest), c.rows) << c.name;
    }
}

TEST(StopLeftReel, SymbolSevenFlagWithoutASevenTakesOneRandomSlide) {
    GameState g = makeGame();
    g.ReelPos[kLeftReel] = 2;  // window 1, 6, 4, 3, 5, 2, 6
    setFlags(g, {6});
    for (int game = 0; game < 40; ++game) {
        // A copy of the generator foretells the next number without advancing the machine's own,
        // which must still give that number to the stop.
        RandomGenerator next = g.Random;
        // The product is rounded down to 0 to 3, so adding 1 gives slides 1 to 4; a number of 0.6
        // gives 2.4, then 2, then slide 3.
        const int expected = scaledFloor(next.random(), 4) + 1;
        const auto before = g.Random.state();
        const int slide = stopLeftReel(g);
        EXPECT_EQ(slide, expected);
        EXPECT_GE(slide, 1);
        EXPECT_LE(slide, 4);
        EXPECT_EQ(reeltest::drawsTaken(before, g.Random.state()), 1);
    }
}

// States of the generator whose next number falls in each n-th of [0, 1).
std::vector<std::uint32_t> statesGivingEachPart(int n) {
    std::vector<std::uint32_t> states(n);
    std::vector<bool> found(n, false);
    RandomGenerator search;
    for (int tries = 0, left = n; left > 0 && tries < 10000; ++tries) {
        // Taken before the draw, since setting the generator to this state later makes it give the
        // same number again.
        const auto state = search.state();
        const int part = scaledFloor(search.random(), n);
        if (!found[part]) {
            found[part] = true;
            states[part] = state;
            --left;
        }
    }
    return states;
}

TEST(StopLeftReel, KeepingSevenOutMapsTheRandomNumberToSlides) {
    struct Case {
        const char* name;
        int position;
        int parts;  // the random number is cut into this many equal parts
        std::vector<int> slideByPart;
    };
    // The remainder makes the slides unequally likely. Five parts MOD 2 give slide 1 three times
    // and slide 2 twice; MOD 3 gives 1 and 2 twice each and 3 once. The limits keep the 7 out:
    // with a 7 in entry 5, slide 3 would already show entries 3 to 5.
    const Case cases[] = {
        {"a 7 in entry 5: INT(RND*5) MOD 2 + 1", 11, 5, {1, 2, 1, 2, 1}},
        {"a 7 in entry 6: INT(RND*5) MOD 2 + 1", 17, 5, {1, 2, 1, 2, 1}},
        {"a 7 in entry 7: INT(RND*5) MOD 3 + 1", 9, 5, {1, 2, 3, 1, 2}},
        {"no 7 in the window: INT(RND*4) + 1", 5, 4, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        const auto states = statesGivingEachPart(c.parts);
        for (int part = 0; part < c.parts; ++part) {
            GameState g = makeGame();
            g.ReelPos[kLeftReel] = static_cast<int16>(c.position);
            g.Random.setState(states[part]);
            EXPECT_EQ(stopLeftReel(g), c.slideByPart[part]) << c.name << ", part " << part;
        }
    }
}

// Collects every slide the left reel takes at `position` over many generator states.
std::set<int> slidesSeen(int position, std::initializer_list<int> flags, bool& sevenInView) {
    std::set<int> seen;
    // One machine serves all 200 stops, so the generator runs on and its numbers vary; a fresh
    // machine each time would repeat the same slide.
    GameState g = makeGame();
    for (int game = 0; game < 200; ++game) {
        g.ReelPos[kLeftReel] = static_cast<int16>(position);
        setFlags(g, flags);
        const int slide = stopLeftReel(g);
        seen.insert(slide);
        // Only ever set to true here, so one bad stop is remembered; the caller has to start it at
        // false.
        if (shows(rowsAt(g, kLeftReel, restingStop(position, slide)), 7)) sevenInView = true;
    }
    return seen;
}

TEST(StopLeftReel, WithNoFlagTheReelNeverRestsWithASevenInView) {
    struct Group {
        const char* name;
        std::vector<int> positions;
        std::set<int> slides;  // every slide the case can give
        int draws;
    };
    // A 7 in view is in entries 1 to 3, and slide 4 shows entries 4 to 6, leaving all three
    // behind. A 7 just above is in entry 4, which slides 2, 3 and 4 would each show, so slide 1 is
    // taken. Neither case needs a random number; the other groups draw one to choose among several
    // slides.
    const Group groups[] = {
        {"a 7 in view: run on three stops", {13, 14, 15, 20, 21, 1}, {4}, 0},
        {"a 7 just above: stop at once", {12, 19}, {1}, 0},
        {"a 7 two or three above", {10, 11, 17, 18}, {1, 2}, 1},
        {"a 7 four above", {9, 16}, {1, 2, 3}, 1},
        {"no 7 near", {2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4}, 1},
    };
    // Together with the final check against kStops this guards the lists: a position dropped from
    // a group would otherwise go untested without notice.
    int covered = 0;
    for (const auto& group : groups) {
        for (int p : group.positions) {
            ++covered;
            bool sevenInView = false;
            // Equality of the sets checks both ways: no slide outside the list occurs, and each
            // one listed does turn up within the 200 stops.
            EXPECT_EQ(slidesSeen(p, {}, sevenInView), group.slides) << group.name << " at " << p;
            EXPECT_FALSE(sevenInView) << group.name << " at " << p;

            // A fresh machine and a single stop, because slidesSeen works on its own machine and
            // makes many draws.
            GameState g = makeGame();
            g.ReelPos[kLeftReel] = static_cast<int16>(p);
            const auto before = g.Random.state();
            stopLeftReel(g);
            EXPECT_EQ(reeltest::drawsTaken(before, g.Random.state()), group.draws)
                << group.name << " at " << p;
        }
    }
    EXPECT_EQ(covered, kStops);
}

TEST(StopLeftReel, RandomNumbersAreTakenOnlyWhenNothingIsServed) {
    struct Case {
        const char* name;
        std::initializer_list<int> flags;
    };
    const Case neverDraw[] = {
        {"big bonus", {1}},
        {"regular bonus", {2}},
        {"both bonuses", {1, 2}},
        {"big bonus with flag 6", {1, 6}},
        {"regular with flag 3", {2, 3}},
        {"flag 3", {3}},
        {"flag 4", {4}},
        {"flag 5", {5}},
    };
    for (const auto& c : neverDraw) {
        for (int p = 1; p <= kStops; ++p) {
            GameState g = makeGame();
            g.ReelPos[kLeftReel] = static_cast<int16>(p);
            setFlags(g, c.flags);
            const auto before = g.Random.state();
            stopLeftReel(g);
            EXPECT_EQ(g.Random.state(), before) << c.name << " at " << p;
        }
    }
    // The symbol-7 flag draws only where its window holds no 7: positions 2 to 8.
    for (int p = 1; p <= kStops; ++p) {
        GameState g = makeGame();
        g.ReelPos[kLeftReel] = static_cast<int16>(p);
        setFlags(g, {6});
        const auto before = g.Random.state();
        stopLeftReel(g);
        // The window covers stops p - 2 to p + 4, and the left strip has its 7s at 13 and 20.
        // Position 2 sees 21 to 6 and position 8 sees 6 to 12, both without a 7, while position 1
        // reaches back to 20 and position 9 on to 13.
        EXPECT_EQ(reeltest::drawsTaken(before, g.Random.state()), p >= 2 && p <= 8 ? 1 : 0)
            << "flag 6 at " << p;
    }
}

TEST(StopLeftReel, BonusSlidesAlwaysLeaveABonusSymbolInView) {
    // Stops 6 and 8 also show a 2 or a 1, but no slide from either table ends there. A changed
    // table entry can therefore fail this check while a bonus symbol is still in view.
    const std::set<int> restStops = {1, 2, 5, 7, 9, 12, 13, 14, 15, 16, 19, 20, 21};
    for (int table = 1; table <= 2; ++table) {
        for (int p = 1; p <= kStops; ++p) {
            GameState g = makeGame();
            g.ReelPos[kLeftReel] = static_cast<int16>(p);
            setFlags(g, {table});
            const int slide = stopLeftReel(g);
            // The flag number is also the table's row. Entries hold the stops to run on, one less
            // than the slide: the big bonus at 3 has slide 3, so its entry is 2 and the reel rests
            // at 5.
            EXPECT_EQ(slide, g.LeftBonusSlide[table][p] + 1);
            const int rest = restingStop(p, slide);
            const Rows rows = rowsAt(g, kLeftReel, rest);
            EXPECT_TRUE(shows(rows, 1) || shows(rows, 2)) << "table " << table << " at " << p;
            EXPECT_TRUE(restStops.contains(rest)) << "table " << table << " at " << p;
        }
    }
}

TEST(StopLeftReel, ASmallWinFlagBesideABonusChangesNothing) {
    for (int bonus = 1; bonus <= 2; ++bonus) {
        for (int small = 3; small <= 6; ++small) {
            for (int p = 1; p <= kStops; ++p) {
                GameState alone = makeGame();
                alone.ReelPos[kLeftReel] = static_cast<int16>(p);
                setFlags(alone, {bonus});
                // Copied before either machine stops, so both start from the same position and
                // generator state and differ only in the added flag.
                GameState both = alone;
                setFlags(both, {bonus, small});
                EXPECT_EQ(stopLeftReel(both), stopLeftReel(alone)) << flagText(both) << " at " << p;
            }
        }
    }
}

TEST(StopLeftReel, SymbolSevenFlagLandsTheSevenOnTopOrBottom) {
    for (int p = 1; p <= kStops; ++p) {
        GameState g = makeGame();
        g.ReelPos[kLeftReel] = static_cast<int16>(p);
        setFlags(g, {6});
        const int slide = stopLeftReel(g);
        const Rows rows = rowsAt(g, kLeftReel, restingStop(p, slide));
        // From these positions no 7 is within the window, so the random slide of 1 to 4 cannot
        // bring one into view.
        if (p >= 2 && p <= 8) {
            EXPECT_FALSE(shows(rows, 7)) << "no 7 reachable at " << p;
        } else {
            EXPECT_TRUE(rows[0] == 7 || rows[2] == 7) << "at " << p;
            // A 7 on the middle row could not join the centre's middle 7 on a diagonal, which is
            // why one found in entry 2 is moved on.
            EXPECT_NE(rows[1], 7) << "at " << p;
        }
    }
}

// The left strip has 6s at stops 1, 6, 8 and 15. No gap between them exceeds seven stops, counting
// round the end, so the seven window entries hold at least one from every position.
TEST(StopLeftReel, FlagFiveAlwaysBringsASixIntoView) {
    for (int p = 1; p <= kStops; ++p) {
        GameState g = makeGame();
        g.ReelPos[kLeftReel] = static_cast<int16>(p);
        setFlags(g, {5});
        const int slide = stopLeftReel(g);
        EXPECT_TRUE(shows(rowsAt(g, kLeftReel, restingStop(p, slide)), 6)) << "at " << p;
    }
}

TEST(LeftTargetSlide, FindsThreesAndFoursEverywhereWithoutASeven) {
    for (int target : {3, 4}) {
        for (int p = 1; p <= kStops; ++p) {
            GameState g = makeGame();
            g.ReelPos[kLeftReel] = static_cast<int16>(p);
            // leftTargetSlide reads the window and does not fill it, so this has to follow the
            // setting of the position.
            fillSymbolWindow(g, kLeftReel);
            const int slide = leftTargetSlide(g, target);
            // Fatal, since 0 means that no usable target was found and there would be no resting
            // rows to examine.
            ASSERT_GE(slide, 1) << "target " << target << " at " << p;
            const Rows rows = rowsAt(g, kLeftReel, restingStop(p, slide));
            EXPECT_TRUE(shows(rows, target)) << "target " << target << " at " << p;
            EXPECT_FALSE(shows(rows, 7)) << "target " << target << " at " << p;
        }
    }
}

TEST(LeftTargetSlide, PatternsInOrderEachGuardedAgainstSevens) {
    struct Case {
        const char* name;
        std::array<int, 7> window;
        int slide;
    };
    // For entries 1 to 4, 6 and 7 the guard covers the other two rows that would rest in view with
    // the target. Entry 4 with slide 2 shows entries 2 to 4, so a 7 in entry 1 does no harm and
    // one in 2 or 3 rules it out. Entry 5 is ruled out by a 7 in entry 3 or 4. A pattern ruled out
    // does not end the search: with a 7 in entry 4 and targets in 5 and 7, entry 5 is passed over
    // and entry 7 gives slide 5.
    const Case cases[] = {
        {"entry 1", {3, 1, 1, 1, 1, 1, 1}, 1},
        {"entry 1 beside a 7 in entry 2", {3, 7, 1, 1, 1, 1, 1}, 0},
        {"entry 1 beside a 7 in entry 3", {3, 1, 7, 1, 1, 1, 1}, 0},
        {"entry 2", {1, 3, 1, 1, 1, 1, 1}, 1},
        {"entry 2 beside a 7 in entry 1", {7, 3, 1, 1, 1, 1, 1}, 0},
        {"entry 2 beside a 7 in entry 3", {1, 3, 7, 1, 1, 1, 1}, 0},
        {"entry 3", {1, 1, 3, 1, 1, 1, 1}, 1},
        {"entry 3 beside a 7 in entry 1", {7, 1, 3, 1, 1, 1, 1}, 0},
        {"entry 3 beside a 7 in entry 2", {1, 7, 3, 1, 1, 1, 1}, 0},
        {"entry 4", {1, 1, 1, 3, 1, 1, 1}, 2},
        {"entry 4 ignores a 7 in entry 1", {7, 1, 1, 3, 1, 1, 1}, 2},
        {"entry 4 beside a 7 in entry 2", {1, 7, 1, 3, 1, 1, 1}, 0},
        {"entry 4 beside a 7 in entry 3", {1, 1, 7, 3, 1, 1, 1}, 0},
        {"entry 5 takes five", {1, 1, 1, 1, 3, 1, 1}, 5},
        {"entry 5 beside a 7 in entry 4", {1, 1, 1, 7, 3, 1, 1}, 0},
        {"entry 5 beside a 7 in entry 3", {1, 1, 7, 1, 3, 1, 1}, 0},
        {"entry 6", {1, 1, 1, 1, 1, 3, 1}, 4},
        {"entry 6 beside a 7 in entry 4", {1, 1, 1, 7, 1, 3, 1}, 0},
        {"entry 6 beside a 7 in entry 5", {1, 1, 1, 1, 7, 3, 1}, 0},
        {"entry 7", {1, 1, 1, 1, 1, 1, 3}, 5},
        {"entry 7 beside a 7 in entry 5", {1, 1, 1, 1, 7, 1, 3}, 0},
        {"entry 7 beside a 7 in entry 6", {1, 1, 1, 1, 1, 7, 3}, 0},
        {"a guarded entry gives way to a later one", {1, 1, 1, 7, 3, 1, 3}, 5},
        {"entry 4 comes before entry 5", {1, 1, 1, 3, 3, 1, 1}, 2},
        {"no target", {1, 2, 4, 5, 6, 7, 1}, 0},
    };
    for (const auto& c : cases) {
        GameState g = makeGame();
        // Window entries count from 1 and the array from 0, hence the shift.
        for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = static_cast<int16>(c.window[k - 1]);
        EXPECT_EQ(leftTargetSlide(g, 3), c.slide) << c.name;
    }
}

// The stop against its decision worked out from the window, for every stop, every flag set and
// generator states of every part: on the machine's own strips, and with one window entry changed
// to each other symbol, which the stop must see. Both the slide and the numbers taken agree.
TEST(StopLeftReel, IsItsDecisionFromTheWindow) {
    GameState g = makeGame();
    const std::uint32_t states[] = {0, 1, 0x333333, 0x7FFFFF, 0xCCCCCC, 0xFFFFFF};
    for (int p = 1; p <= kStops; ++p)
        for (int k = -1; k <= 6; ++k) {  // the window entry changed, -1 for none
            // The padded strip holds the window of stop p at indices p to p + 6 in one run, so
            // window entry k + 1 is at p + k and no wrapping is needed, even from stop 21, where
            // the last index is 27.
            int16* entry =
                k < 0 ? nullptr : &g.PaddedStrip[kLeftReel][static_cast<std::size_t>(p + k)];
            const int16 own = entry != nullptr ? *entry : 0;
            for (int symbol = 1; symbol <= kSymbols; ++symbol) {
                if (entry != nullptr) {
                    // The strip with its own symbol is already covered by the pass that changes
                    // nothing.
                    if (symbol == own) continue;
                    *entry = static_cast<int16>(symbol);
                } else if (symbol > 1) {
                    // With no entry to change, every further symbol would repeat the same check,
                    // so one pass is enough.
                    break;
                }
                for (int mask = 0; mask < 64; ++mask)
                    for (std::uint32_t state : states) {
                        g.ReelPos[kLeftReel] = static_cast<int16>(p);
                        reeltest::setFlagMask(g, mask);
                        g.Random.setState(state);
                        // Copied after the position, flags and generator are set and before the
                        // stop runs, so that both ways of deciding start alike and draw from
                        // separate generators.
                        GameState worked = g;
                        // leftSlideFromWindow decides from the window alone, so the copy's window
                        // must be filled first, including the changed entry.
                        fillSymbolWindow(worked, kLeftReel);
                        const int expected = leftSlideFromWindow(worked);
                        ASSERT_EQ(stopLeftReel(g), expected)
                            << "stop " << p << " entry " << k << " as " << symbol << " flags "
                            << flagText(g) << " state " << state;
                        // Equal slides are not enough: a number drawn too many or too few would
                        // shift every later random choice of the game.
                        ASSERT_EQ(g.Random.state(), worked.Random.state()) << "stop " << p;
                        ASSERT_EQ(g.SymbolWindow, worked.SymbolWindow) << "stop " << p;
                    }
            }
            // The same entry belongs to the windows of neighbouring stops, so a change left in
            // place would carry into their checks and add to the next one.
            if (entry != nullptr) *entry = own;
        }
}

// The left stop's draws in whole numbers: the game's float product at every generator state.
TEST(WholeDraw, IsTheFloatProductAtEveryState) {
    // These are the two factors in the left stop's draws, INT(RND*4) and INT(RND*5).
    for (int n : {4, 5}) {
        for (std::uint32_t state = 0; state < (1u << 24); ++state) {
            // The divisor is 2 to the 24th, and a float holds every whole number below that
            // exactly. The quotient is therefore exact too, and only the multiplication by n can
            // round.
            const float u = static_cast<float>(state) / 16777216.0f;
            ASSERT_EQ(wholeDraw(state, n), scaledFloor(u, n)) << "n " << n << " state " << state;
        }
    }
}

}  // namespace
}  // namespace velmo
