// The pay table, rule by rule and over every triple, and the payline table's lamp bits.
#include "payout/pay_table.h"

#include <gtest/gtest.h>

#include <set>

namespace velmo {
namespace {

// The losing rows sit one symbol or one swap away from a paying row: 2-2-1 pays 365 but 2-1-1
// nothing. A 7 pays only from the left reel, so 7-1-1 pays 1 and 1-7-7 nothing, and 7-6-7 counts
// as a lone 7 because its centre is no 7.
TEST(PayTableLookup, PaysEveryRuleAndItsNeighbours) {
    struct Case {
        const char* name;
        int left, centre, right;
        int pay;
        PayKind kind;
    };
    const Case cases[] = {
        {"1-1-1 big bonus", 1, 1, 1, 365, PayKind::bigBonus},
        {"2-2-1 big bonus", 2, 2, 1, 365, PayKind::bigBonus},
        {"2-2-2 regular bonus", 2, 2, 2, 90, PayKind::regularBonus},
        {"1-1-2 regular bonus", 1, 1, 2, 90, PayKind::regularBonus},
        {"3-3-3", 3, 3, 3, 15, PayKind::smallWin},
        {"4-4-4", 4, 4, 4, 5, PayKind::smallWin},
        {"5-5-5", 5, 5, 5, 8, PayKind::smallWin},
        {"6-6-6", 6, 6, 6, 8, PayKind::smallWin},
        {"7-7-7 is a pair of 7s", 7, 7, 7, 2, PayKind::smallWin},
        {"7-7-1", 7, 7, 1, 2, PayKind::smallWin},
        {"7-1-1", 7, 1, 1, 1, PayKind::smallWin},
        {"7-6-7", 7, 6, 7, 1, PayKind::smallWin},
        {"7-2-2", 7, 2, 2, 1, PayKind::smallWin},
        {"1-2-1 pays nothing", 1, 2, 1, 0, PayKind::none},
        {"2-1-1 pays nothing", 2, 1, 1, 0, PayKind::none},
        {"1-1-3 pays nothing", 1, 1, 3, 0, PayKind::none},
        {"2-2-3 pays nothing", 2, 2, 3, 0, PayKind::none},
        {"3-3-4 pays nothing", 3, 3, 4, 0, PayKind::none},
        {"6-6-5 pays nothing", 6, 6, 5, 0, PayKind::none},
        {"1-7-7 pays nothing", 1, 7, 7, 0, PayKind::none},
        {"5-5-6 pays nothing", 5, 5, 6, 0, PayKind::none},
    };
    for (const auto& c : cases) {
        const LineWin win = payTableLookup(c.left, c.centre, c.right);
        EXPECT_EQ(win.pay, c.pay) << c.name;
        EXPECT_EQ(win.kind, c.kind) << c.name;
    }
}

// If two rules matched one triple, the pay would depend on the order of the table. Trying every
// rule on every triple shows that the rules do not overlap, so they may be reordered without
// changing a pay.
TEST(PayTableLookup, AtMostOneRuleMatchesAnyTriple) {
    int winning = 0;
    for (int l = 1; l <= kSymbols; ++l) {
        for (int c = 1; c <= kSymbols; ++c) {
            for (int r = 1; r <= kSymbols; ++r) {
                int matches = 0;
                // Holds the one matching rule's pay and kind. When no rule matches it keeps 0 and
                // none, which is what the lookup must then return.
                LineWin only{0, PayKind::none};
                for (const PayRule& rule : kPayRules) {
                    if (!ruleMatches(rule, l, c, r)) continue;
                    ++matches;
                    only = {rule.pay, rule.kind};
                }
                // This stops the test at once, because after a second match the variable above
                // would hold the later rule and the comparisons below would mean little.
                ASSERT_LE(matches, 1) << l << "-" << c << "-" << r;
                const LineWin win = payTableLookup(l, c, r);
                EXPECT_EQ(win.pay, only.pay) << l << "-" << c << "-" << r;
                EXPECT_EQ(win.kind, only.kind) << l << "-" << c << "-" << r;
                // Pay and kind must agree: a triple pays more than 0 exactly when its kind is not
                // none.
                EXPECT_EQ(win.pay > 0, win.kind != PayKind::none);
                winning += matches;
            }
        }
    }
    // Four bonus triples, four small-win triples, 7 pairs of 7s and 6 x 7 lone 7s.
    EXPECT_EQ(winning, 4 + 4 + 7 + 42);
}

// The set drops repeats, so five entries mean that no two lines share a lamp value, and the values
// 1, 2, 4, 8 and 16 combine to 31.
TEST(Paylines, EachLineHasItsOwnLampBitAndTogetherTheyMake31) {
    std::set<int> bits;
    int mask = 0;
    for (const Payline& line : kPaylines) {
        bits.insert(line.lampBit);
        mask |= line.lampBit;
    }
    EXPECT_EQ(bits.size(), 5u);
    EXPECT_EQ(mask, 31);
}

// The order of the table counts, because a line's pay is stored under the line's index in it. The
// lamp bits do not follow that order: the first line, the bottom one, has bit 8 and the last, the
// top one, has bit 2.
TEST(Paylines, EvaluationOrderAndRows) {
    using R = ReelRow;
    struct Expected {
        const char* name;
        R left, centre, right;
        int lampBit;
    };
    const Expected lines[] = {
        {"bottom line", R::Bottom, R::Bottom, R::Bottom, 8},
        {"rising diagonal", R::Bottom, R::Middle, R::Top, 16},
        {"middle line", R::Middle, R::Middle, R::Middle, 4},
        {"falling diagonal", R::Top, R::Middle, R::Bottom, 1},
        {"top line", R::Top, R::Top, R::Top, 2},
    };
    for (int i = 0; i < kPaylineCount; ++i) {
        const Payline& line = kPaylines[static_cast<std::size_t>(i)];
        // A line's rows are indexed by reel from 0: left, centre, right.
        EXPECT_EQ(line.rows[0], lines[i].left) << lines[i].name;
        EXPECT_EQ(line.rows[1], lines[i].centre) << lines[i].name;
        EXPECT_EQ(line.rows[2], lines[i].right) << lines[i].name;
        EXPECT_EQ(line.lampBit, lines[i].lampBit) << lines[i].name;
    }
}

}  // namespace
}  // namespace velmo
