// The right reel's stop: completing what the flags call for, and otherwise nothing at all.
#include "reels/right_stop.h"

#include <gtest/gtest.h>

#include <bitset>
#include <initializer_list>

#include "reel_test_support.h"

namespace velmo {
namespace {

using reeltest::flagText;
using reeltest::makeGame;
using reeltest::restingStop;
using reeltest::Rows;
using reeltest::rowsAt;
using reeltest::setFlags;

// Checks the right reel's stop against a separate reading of the strips. gameAt places the reels
// and sets the flags, the stop answers with a slide, restingStop turns that slide into a position,
// and combinationsShown reads what the five lines would hold there. The first tests take fixed
// cases or sweep the positions with the game's own strips. The last two change the strips and
// compare the stop with tables built afresh, so they lean on the earlier tests for the tables
// themselves.
Machine gameAt(int left, int centre, int right, std::initializer_list<int> flags) {
    Machine g = makeGame();
    reeltest::placeReels(g, left, centre, right);
    setFlags(g, flags);
    return g;
}

// Combinations 1..6 (big, regular, three 3s..6s) on the five lines of the reels as they would
// rest with the right reel at `rightStop`, read line by line from the strips.
std::bitset<7> combinationsShown(const GameState& g, int rightStop) {
    // The left and centre rows come from the game's positions but the right ones from rightStop,
    // so one game can be asked about several slides without moving a reel.
    const Rows l = rowsAt(g, kLeftReel, g.ReelPos[kLeftReel]);
    const Rows c = rowsAt(g, kCentreReel, g.ReelPos[kCentreReel]);
    const Rows r = rowsAt(g, kRightReel, rightStop);
    std::bitset<7> shown;
    for (const Payline& payline : kPaylines) {
        const Rows line = {onLine(l, payline, kLeftReel), onLine(c, payline, kCentreReel),
                           onLine(r, payline, kRightReel)};
        // Left and centre have to match as 1-1 or 2-2, and the right symbol then picks the bonus:
        // 1-1-2 and 2-2-2 both set bit 2, and 2-2-1 sets bit 1.
        const bool bonusPair = line[0] == line[1] && (line[0] == 1 || line[0] == 2);
        if (bonusPair && line[2] == 1) shown.set(1);
        if (bonusPair && line[2] == 2) shown.set(2);
        if (line[0] >= 3 && line[0] <= 6 && line[0] == line[1] && line[1] == line[2])
            shown.set(line[0]);
    }
    return shown;
}

struct StopCase {
    const char* name;
    int left, centre, right;
    std::initializer_list<int> flags;
    int slide;
    Rows rows;  // the right reel at rest, bottom to top
};

TEST(StopRightReel, WorkedExamples) {
    // With 1-1 on the middle line and the right reel at 19, a slide of 4 puts a 1 in the middle
    // and a slide of 5 puts a 2 there. From 2 the regular bonus would come at slide 1, so with
    // flag 1 alone the stop passes on to slide 2.
    const StopCase cases[] = {
        {"big bonus: 1-1-1 on the middle line", 1, 1, 19, {1}, 4, {3, 1, 2}},
        {"regular bonus: 1-1-2 on the middle line", 1, 1, 19, {2}, 5, {1, 2, 6}},
        {"both bonuses: the big one first", 1, 1, 19, {1, 2}, 4, {3, 1, 2}},
        {"big bonus out of reach: avoid the regular one", 1, 1, 2, {1}, 2, {2, 6, 4}},
        {"flag 5 alone: the 6-6 pair stays open", 7, 9, 1, {5}, 1, {3, 1, 2}},
        {"flag 5 with a bonus pending: 6-6-6", 7, 9, 1, {1, 5}, 3, {2, 6, 4}},
        {"flag 3: 3-3-3 on the top line", 3, 19, 1, {3}, 4, {6, 4, 3}},
        {"flag 5 with a bonus pending: 5-5-5 before 6-6-6", 4, 4, 1, {2, 5}, 5, {4, 3, 5}},
        {"flag 5 alone leaves 5-5 open", 4, 4, 1, {5}, 1, {3, 1, 2}},
        {"flag 6 plays no part", 7, 9, 1, {6}, 1, {3, 1, 2}},
        {"no flag: the bonus pair stays open", 1, 1, 19, {}, 1, {5, 6, 4}},
    };
    for (const auto& c : cases) {
        Machine g = gameAt(c.left, c.centre, c.right, c.flags);
        const int slide = stopRightReel(g);
        EXPECT_EQ(slide, c.slide) << c.name;
        EXPECT_EQ(rowsAt(g, kRightReel, restingStop(c.right, slide)), c.rows) << c.name;
    }
}

TEST(StopRightReel, FlagThreeAlsoCompletesSixesOnTheBottomLine) {
    // Slide 4 rests on {6, 4, 3}: the 3 completes the top line, and the 6 meets a 6-6 pair on the
    // bottom one. A called-for combination may thus bring along one that is not.
    Machine g = gameAt(3, 19, 1, {3});
    const int slide = stopRightReel(g);
    const auto shown = combinationsShown(g, restingStop(1, slide));
    EXPECT_TRUE(shown.test(3));
    EXPECT_TRUE(shown.test(6));
}

TEST(BuildRightStopTables, MarksEachSlideThatCompletesACombination) {
    struct Case {
        const char* name;
        int left, centre, right;
        Table1<kCombinations> firstSlide;
    };
    // An entry of 0 means that no slide in range completes that combination. Entry 0 itself is a
    // filler, since the comparison starts at k = 1.
    const Case cases[] = {
        {"1-1 on the middle line, right at 19", 1, 1, 19, {0, 4, 5, 0, 0, 0, 0}},
        {"1-1 on the middle line, right at 2", 1, 1, 2, {0, 0, 1, 0, 0, 0, 0}},
        {"6-6 on the middle line, right at 1", 7, 9, 1, {0, 0, 0, 0, 0, 0, 3}},
        {"3-3 on the top, 6-6 on the bottom", 3, 19, 1, {0, 0, 0, 4, 0, 0, 4}},
    };
    for (const auto& c : cases) {
        Machine g = gameAt(c.left, c.centre, c.right, {});
        fillSymbolWindow(g, kRightReel);
        const auto tables = buildRightStopTables(g);
        for (int k = 1; k <= kCombinations; ++k)
            EXPECT_EQ(tables.firstSlide(k), c.firstSlide[k]) << c.name << " k" << k;
        for (int e = 1; e <= kRightSlides; ++e) {
            const auto shown = combinationsShown(g, restingStop(c.right, e));
            for (int k = 1; k <= kCombinations; ++k)
                EXPECT_EQ(tables.lineUp(e, k), shown.test(k)) << c.name << " e" << e << " k" << k;
            // Bit e stands for slide e, and the shift is done before the mask. For 1-1 with the
            // right reel at 19, bits 1 to 3 must be clear and bits 4 and 5 set.
            EXPECT_EQ((tables.slidesLiningUp() >> e & 1u) != 0, shown.any()) << c.name << " e" << e;
        }
    }
}

// Which combinations the flags call for: each bonus its own, flags 3 and 4 their triples, and
// flag 5 three 5s or 6s while a bonus is pending.
std::bitset<7> calledFor(const GameState& g) {
    std::bitset<7> called;
    for (int k = 1; k <= 4; ++k) called[k] = g.BonusFlags[k] == 1;
    // Flag 5 alone adds nothing, whereas flags 2 and 5 together call for combinations 2, 5 and 6.
    // Flag 6 is not read at all.
    if (g.BonusFlags[5] == 1 && g.BonusFlags[1] + g.BonusFlags[2] != 0) called.set(5).set(6);
    return called;
}

TEST(StopRightReel, EveryPositionAndFlagSetGivesAnAllowedSlide) {
    for (int left = 1; left <= kStops; ++left) {
        for (int centre = 1; centre <= kStops; ++centre) {
            for (int right = 1; right <= kStops; ++right) {
                Machine g = gameAt(left, centre, right, {});
                int smallestFree = 0;
                // Counting down lets the last match win: if slides 2 and 4 are both free, 4 is
                // stored first and 2 replaces it.
                for (int e = kRightSlides; e >= 1; --e) {
                    if (combinationsShown(g, restingStop(right, e)).none()) smallestFree = e;
                }
                ASSERT_NE(smallestFree, 0) << left << "/" << centre << "/" << right;

                for (int mask = 0; mask < 64; ++mask) {
                    // The flags alone change between the 64 sets; the reels are not placed again,
                    // so the answer must not depend on what the previous stop left in the game.
                    reeltest::setFlagMask(g, mask);
                    const int slide = stopRightReel(g);
                    ASSERT_GE(slide, 1);
                    ASSERT_LE(slide, kRightSlides);
                    const auto shown = combinationsShown(g, restingStop(right, slide));
                    const auto called = calledFor(g);
                    // An uncalled combination may show beside a called one, so the rule applies
                    // when nothing called for shows. Whether a reachable one was missed is left to
                    // the next test.
                    if ((shown & called).none()) {
                        // Nothing called for was completed: then nothing at all, and soonest.
                        ASSERT_EQ(slide, smallestFree)
                            << flagText(g) << " " << left << "/" << centre << "/" << right;
                    }
                }
            }
        }
    }
}

TEST(StopRightReel, ACalledForCombinationIsCompletedWhenReachable) {
    // One flag at a time, so its combination is the only one called for.
    const std::initializer_list<int> flagSets[] = {{1}, {2}, {3}, {4}};
    for (const auto& flags : flagSets) {
        for (int left = 1; left <= kStops; ++left) {
            for (int centre = 1; centre <= kStops; ++centre) {
                for (int right = 1; right <= kStops; ++right) {
                    Machine g = gameAt(left, centre, right, flags);
                    const int k = *flags.begin();
                    int first = 0;
                    for (int e = kRightSlides; e >= 1; --e) {
                        if (combinationsShown(g, restingStop(right, e)).test(k)) first = e;
                    }
                    if (first == 0) continue;
                    ASSERT_EQ(stopRightReel(g), first)
                        << flagText(g) << " " << left << "/" << centre << "/" << right;
                }
            }
        }
    }
}

// Strips of the machine's symbols but not its own (each turned by some stops), and positions off
// the strip: the stop works from what the reels show, as its tables built afresh say.
TEST(StopRightReel, OtherStripsStopByWhatTheyShow) {
    for (int turn : {0, 1, 7}) {
        Machine g = makeGame();
        for (int reel = kLeftReel; reel <= kRightReel; ++reel) {
            const auto own = g.ReelStrip[reel];
            // Each reel is turned by turn stops more than the one before it, so turns 1 and 7 also
            // shift the reels against each other; turn 0 changes nothing.
            for (int p = 1; p <= kStops; ++p)
                g.ReelStrip[reel][p] = own[(p - 1 + turn * reel) % kStops + 1];
            // Padded entry i holds stop i - 2, wrapped: entry 3 is stop 1, entry 2 the last stop
            // and entry 0 the one two before that. Adding 2 * kStops keeps the left side of % from
            // going negative, which could give an index below 1.
            for (int i = 0; i < kPaddedStops; ++i)
                g.PaddedStrip[reel][i] = g.ReelStrip[reel][(i - 2 + 2 * kStops - 1) % kStops + 1];
        }
        for (int left = 0; left <= kStops + 1; ++left)
            for (int centre = 0; centre <= kStops + 1; ++centre)
                for (int right = 1; right <= kStops; ++right)
                    for (int mask : {0, 1, 2, 4, 8, 17, 33}) {
                        reeltest::placeReels(g, left, centre, right);
                        reeltest::setFlagMask(g, mask);
                        // The copy is taken before the stop, so the expected slide comes from the
                        // same state and the window is not filled beforehand in the game being
                        // tested.
                        Machine fresh = g;
                        fillSymbolWindow(fresh, kRightReel);
                        const int expected = chooseRightSlide(fresh, buildRightStopTables(fresh));
                        ASSERT_EQ(stopRightReel(g), expected)
                            << turn << " " << flagText(g) << " " << left << "/" << centre << "/"
                            << right;
                    }
    }
}

// One entry the stop reads changed to each other symbol, at every three stops: a stop that took
// the machine's own tables without seeing the change would answer for rows the reels do not show.
TEST(StopRightReel, OneChangedEntryIsSeen) {
    struct Read {
        int reel;
        int first, last;  // padded-strip entries read, counted from the reel's position
    };
    const Read reads[] = {{kLeftReel, 0, 2}, {kCentreReel, 0, 2}, {kRightReel, 0, 6}};
    Machine g = makeGame();
    for (int left = 1; left <= kStops; ++left)
        for (int centre = 1; centre <= kStops; ++centre)
            for (int right = 1; right <= kStops; ++right)
                for (const Read& read : reads)
                    for (int k = read.first; k <= read.last; ++k) {
                        reeltest::placeReels(g, left, centre, right);
                        int16& entry =
                            g.PaddedStrip[read.reel]
                                         [static_cast<std::size_t>(g.ReelPos[read.reel] + k)];
                        const int16 own = entry;
                        for (int symbol = 1; symbol <= kSymbols; ++symbol) {
                            if (symbol == own) continue;
                            entry = static_cast<int16>(symbol);
                            for (int mask : {0, 8}) {
                                reeltest::setFlagMask(g, mask);
                                // The window is refilled after each change; otherwise the expected
                                // slide could be worked out from the old symbol.
                                fillSymbolWindow(g, kRightReel);
                                const int expected = chooseRightSlide(g, buildRightStopTables(g));
                                ASSERT_EQ(stopRightReel(g), expected)
                                    << "reel " << read.reel << " entry " << k << " as " << symbol
                                    << " " << flagText(g) << " " << left << "/" << centre << "/"
                                    << right;
                            }
                        }
                        // The whole sweep shares one game, so the entry is put back before the
                        // next is tried and a single entry differs at a time.
                        entry = own;
                    }
}

}  // namespace
}  // namespace velmo
