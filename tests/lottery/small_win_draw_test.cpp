// The small-win bands: every band edge of all four rows, and the balance and held-flag switches.
#include <gtest/gtest.h>

#include "lottery/flag_lottery.h"
#include "lottery/random_control.h"

namespace velmo {
namespace {

using lotterytest::drawsBetween;
using lotterytest::freshMachine;

// One small-win draw. The balance and the held flag choose one of four rows, and w is then looked
// up in that row.
struct BandCase {
    const char* name;
    int balance;
    int heldFlag;  // 0 none, 1 big, 2 regular carried from an earlier game
    int w;
    int flag;  // 3..6, or 0 for none
};

// Each band is tested at its first and last value. In the low free row the bands hold 100, 1250,
// 186 and 315 values, which add up to 1851, the first w without a flag. The held cases use flag 1
// and flag 2 in turn, as either one must choose the same row.
const BandCase kBandCases[] = {
    // Balance at most 256, no bonus flag held.
    {"low free: first of flag 3", 256, 0, 0, 3},
    {"low free: last of flag 3", 256, 0, 99, 3},
    {"low free: first of flag 4", 256, 0, 100, 4},
    {"low free: last of flag 4", 256, 0, 1349, 4},
    {"low free: first of flag 5", 256, 0, 1350, 5},
    {"low free: last of flag 5", 256, 0, 1535, 5},
    {"low free: first of flag 6", 256, 0, 1536, 6},
    {"low free: last of flag 6", 256, 0, 1850, 6},
    {"low free: first without flag", 256, 0, 1851, 0},
    {"low free: top without flag", 0, 0, 8191, 0},
    // Balance at most 256, a bonus flag held.
    {"low held: first of flag 3", 256, 1, 0, 3},
    {"low held: last of flag 3", 256, 2, 9, 3},
    {"low held: first of flag 4", 256, 1, 10, 4},
    {"low held: last of flag 4", 256, 2, 29, 4},
    {"low held: first of flag 5", 256, 1, 30, 5},
    {"low held: last of flag 5", 256, 2, 279, 5},
    {"low held: first of flag 6", 256, 1, 280, 6},
    {"low held: top is flag 6", 0, 2, 8191, 6},
    // Balance above 256, no bonus flag held.
    {"high free: first of flag 3", 257, 0, 0, 3},
    {"high free: last of flag 3", 257, 0, 99, 3},
    {"high free: first of flag 4", 257, 0, 100, 4},
    {"high free: last of flag 4", 257, 0, 1349, 4},
    {"high free: first of flag 5", 257, 0, 1350, 5},
    {"high free: last of flag 5", 257, 0, 1597, 5},
    {"high free: first of flag 6", 257, 0, 1598, 6},
    {"high free: last of flag 6", 257, 0, 4297, 6},
    {"high free: first without flag", 257, 0, 4298, 0},
    {"high free: top without flag", 512, 0, 8191, 0},
    // Balance above 256, a bonus flag held.
    {"high held: first of flag 3", 257, 2, 0, 3},
    {"high held: last of flag 3", 257, 1, 9, 3},
    {"high held: first of flag 4", 257, 2, 10, 4},
    {"high held: last of flag 4", 257, 1, 29, 4},
    {"high held: first of flag 5", 257, 2, 30, 5},
    {"high held: last of flag 5", 257, 1, 5129, 5},
    {"high held: first of flag 6", 257, 2, 5130, 6},
    {"high held: top is flag 6", 512, 1, 8191, 6},
    // The balance switch between 256 and 257.
    {"w 1551 at 256 is flag 6", 256, 0, 1551, 6},
    {"w 1551 at 257 is flag 5", 257, 0, 1551, 5},
    {"w 2000 at 256 is none", 256, 0, 2000, 0},
    {"w 2000 at 257 is flag 6", 257, 0, 2000, 6},
    {"held w 300 at 256 is flag 6", 256, 1, 300, 6},
    {"held w 300 at 257 is flag 5", 257, 1, 300, 5},
};

TEST(SmallWinDraw, SetsTheFlagOfTheBandHoldingRandomWide) {
    for (const auto& c : kBandCases) {
        GameState g = freshMachine(3, 1);
        g.PayoutBalance = static_cast<int16>(c.balance);
        if (c.heldFlag != 0) g.BonusFlags[c.heldFlag] = 1;
        g.RandomWide = static_cast<int16>(c.w);
        // Keeps RandomHigh in step with RandomWide, as an advance of the counters would leave it.
        g.RandomHigh = static_cast<int16>(c.w % 32);
        const std::uint32_t before = g.Random.state();

        smallWinDraw(g);

        // Checks all four flags, so a second flag set beside the right one fails too.
        for (int i = kFirstSmallWinFlag; i <= kLastSmallWinFlag; ++i)
            EXPECT_EQ(g.BonusFlags[i], i == c.flag ? 1 : 0) << c.name << ", flag " << i;
        // The draw only reads the held flag to choose the row; it must neither clear it nor set
        // the other one.
        for (int i = kBigBonusFlag; i <= kRegularBonusFlag; ++i)
            EXPECT_EQ(g.BonusFlags[i], i == c.heldFlag ? 1 : 0) << c.name << ", bonus flag " << i;
        EXPECT_EQ(g.PayoutBalance, c.balance) << c.name;
        // RandomWide already holds the value to look up, so no number may be taken.
        EXPECT_EQ(drawsBetween(before, g.Random.state()), 0) << c.name;
    }
}

// Tries all 8192 values of RandomWide in both held rows. This full cover is what gives every game
// with a carried bonus a small win.
TEST(SmallWinBand, RowsWithAHeldFlagCoverEveryValue) {
    for (bool above : {false, true}) {
        for (int w = 0; w < 8192; ++w) {
            ASSERT_NE(smallWinBand(w, true, above), 0) << "w " << w << ", above " << above;
        }
    }
}

// Walks each row from w 0 to 8191 and allows only staying in a band or moving to the next. As a
// walk starts at flag 3 and may not skip, its last value also proves that the flags between have a
// band.
TEST(SmallWinBand, BandsRiseWithWInEveryRow) {
    for (bool held : {false, true}) {
        for (bool above : {false, true}) {
            int last = smallWinBand(0, held, above);
            EXPECT_EQ(last, 3);
            for (int w = 1; w < 8192; ++w) {
                const int flag = smallWinBand(w, held, above);
                // Flags follow 3, 4, 5, 6 and then none, never going back.
                const bool same = flag == last;
                // After flag 6 comes 0, as from w 1850 to 1851 in the low free row. Once the walk
                // is at 0 there is no next band, so a flag turning up later fails.
                const bool next = (last != 0 && flag == (last == 6 ? 0 : last + 1));
                ASSERT_TRUE(same || next) << "w " << w << " held " << held << " above " << above;
                last = flag;
            }
            // Held rows must end in flag 6 with no gap at the top, while free rows must end
            // without a flag.
            EXPECT_EQ(last, held ? 6 : 0);
        }
    }
}

// Values no counter reaches, as a caller may pass them: below 0 as 0 does, past the last end as
// 8192 does (every band passed, so no flag even in the rows that cover 0..8191).
TEST(SmallWinBand, ValuesOutsideTheCountersRange) {
    struct Case {
        int w;
        bool held;
        int flag;
    };
    const Case cases[] = {
        {-1, false, 3},     {-8191, true, 3},       {-30000, false, 3}, {-32768, true, 3},
        {8192, true, 0},    {8192, false, 0},       {30000, true, 0},   {32767, false, 0},
        {1 << 20, true, 0}, {-(1 << 20), false, 3},
    };
    for (const auto& c : cases) {
        for (bool above : {false, true}) {
            EXPECT_EQ(smallWinBand(c.w, c.held, above), c.flag)
                << "w " << c.w << " held " << c.held << " above " << above;
        }
    }
}

}  // namespace
}  // namespace velmo
