// The five lines' pays, lamps and total at every resting position, against each line looked up in
// the pay table on its own.
#include "payout/paylines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/game_fixture.h"
#include "payout/pay_table.h"

namespace velmo {
namespace {

struct Expected {
    LineEvaluation lines;
    int bigFlag = 1;
    int regularFlag = 1;
};

// The small-win rule a triple matches first, as a bit: the rules tried one by one.
unsigned smallWinRuleOf(int left, int centre, int right) {
    for (std::size_t place = 0; place < kPayRules.size(); ++place) {
        if (!ruleMatches(kPayRules[place], left, centre, right)) continue;
        const int k = static_cast<int>(place) - kFirstSmallWinRule;
        return k >= 0 ? 1u << k : 0u;
    }
    return 0;
}

// Each line by itself: its three symbols read stop by stop and the rules tried in order.
Expected lineByLine(const GameState& g) {
    Expected e;
    for (std::size_t i = 0; i < kPaylineCount; ++i) {
        const Payline& line = kPaylines[i];
        const auto at = [&](int reel) {
            const int p = g.ReelPos[reel];
            const int top = stopAt(p, 0);
            const int below = static_cast<int>(ReelRow::Top) -
                              static_cast<int>(line.rows[static_cast<std::size_t>(reel - 1)]);
            return static_cast<int>(g.ReelStrip[reel][stopAt(top, -below)]);
        };
        const LineWin win = firstMatchingRule(at(kLeftReel), at(kCentreReel), at(kRightReel));
        e.lines.smallWinRules |= smallWinRuleOf(at(kLeftReel), at(kCentreReel), at(kRightReel));
        e.lines.pays[i] = win.pay;
        if (win.pay > 0) e.lines.lampMask |= line.lampBit;
        if (win.kind == PayKind::bigBonus) e.bigFlag = 0;
        if (win.kind == PayKind::regularBonus) e.regularFlag = 0;
    }
    return e;
}

std::string where(const GameState& g) {
    return std::to_string(g.ReelPos[1]) + "/" + std::to_string(g.ReelPos[2]) + "/" +
           std::to_string(g.ReelPos[3]);
}

void expectLikeLineByLine(Machine g) {
    const Expected expected = lineByLine(g);
    g.BonusFlags[1] = 1;
    g.BonusFlags[2] = 1;
    const LineEvaluation lines = evaluateLines(g);
    EXPECT_EQ(lines.pays, expected.lines.pays) << where(g);
    EXPECT_EQ(lines.lampMask, expected.lines.lampMask) << where(g);
    EXPECT_EQ(lines.smallWinRules, expected.lines.smallWinRules) << where(g);
    EXPECT_EQ(lines.total, gameTotal(expected.lines)) << where(g);
    EXPECT_EQ(g.BonusFlags[1], expected.bigFlag) << where(g);
    EXPECT_EQ(g.BonusFlags[2], expected.regularFlag) << where(g);
}

void place(GameState& g, int left, int centre, int right) {
    g.ReelPos = {0, static_cast<int16>(left), static_cast<int16>(centre),
                 static_cast<int16>(right)};
}

TEST(EvaluateLines, EveryRestingPositionPaysAsEachLineByItself) {
    Machine g = testing::freshMachine();
    int bonusWindows = 0;
    unsigned smallWinsSeen = 0;
    for (int l = 1; l <= kStops; ++l)
        for (int c = 1; c <= kStops; ++c)
            for (int r = 1; r <= kStops; ++r) {
                place(g, l, c, r);
                expectLikeLineByLine(g);
                const Expected e = lineByLine(g);
                bonusWindows += e.bigFlag == 0 || e.regularFlag == 0;
                smallWinsSeen |= e.lines.smallWinRules;
            }
    // The bonus lines' flags are cleared somewhere and every small win pays somewhere, or the
    // comparison above proves little.
    EXPECT_GT(bonusWindows, 0);
    EXPECT_EQ(smallWinsSeen, (1u << kSmallWinRules) - 1);
}

// A reel at 0, one stop before the strip's first, with the others anywhere on theirs: the padded
// strip shows there what it shows at 21, and the windows pay alike (some of them something).
// With that reel's rows at 0 made zeros, values that are no symbol, they pay by the rules too.
TEST(EvaluateLines, AReelAtZeroPaysAsTheRowsItShows) {
    for (const bool zeros : {false, true}) {
        for (int reel = kLeftReel; reel <= kRightReel; ++reel) {
            Machine g = testing::freshMachine();
            if (zeros) {
                for (std::size_t row = 0; row < 3; ++row)
                    g.PaddedStrip[static_cast<std::size_t>(reel)][row] = 0;
            }
            int paying = 0;
            for (int a = 1; a <= kStops; ++a)
                for (int b = 1; b <= kStops; ++b) {
                    std::array<int, 3> stops = {a, b, b};
                    stops[static_cast<std::size_t>(reel - 1)] = 0;
                    place(g, stops[0], stops[1], stops[2]);
                    expectLikeLineByLine(g);
                    paying += gameTotal(lineByLine(g).lines) > 0;
                }
            EXPECT_GT(paying, 0) << "reel " << reel << (zeros ? ", zeros" : "");
        }
    }
}

// Within one turn either way of the strip, where the game's stop arithmetic reaches.
TEST(EvaluateLines, PositionsOffTheStripAreReadRoundIt) {
    Machine g = testing::freshMachine();
    const std::array<int, 6> offStrip = {0, -1, -5, 22, 30, 42};
    for (int p : offStrip) {
        place(g, p, 8, 8);
        expectLikeLineByLine(g);
        place(g, 8, p, 8);
        expectLikeLineByLine(g);
        place(g, 1, 1, p);
        expectLikeLineByLine(g);
    }
}

TEST(EvaluateLines, ValuesThatAreNoSymbolPayByTheRules) {
    // 0 matches only "any" and "not a 7"; 8 and -7 are beyond the packed table.
    for (int odd : {0, 8, -7, 15}) {
        Machine g = testing::freshMachine();
        for (int reel = 1; reel <= kReels; ++reel) {
            g.ReelStrip[reel][8] = static_cast<int16>(odd);
            g.PaddedStrip[reel][8 + 2] = static_cast<int16>(odd);
        }
        for (int p = 7; p <= 11; ++p) {
            place(g, p, p, p);
            expectLikeLineByLine(g);
            place(g, 13, p, p);  // a 7 on the left's top row
            expectLikeLineByLine(g);
        }
    }
}

// Strips of the machine's symbols but not its own (the centre and right strips turned by some
// stops): each window pays what its own rows show, not what the machine's strips show there.
TEST(EvaluateLines, OtherStripsPayByTheirOwnRows) {
    for (int turn : {1, 5, 20}) {
        Machine g = testing::freshMachine();
        for (int reel = kCentreReel; reel <= kRightReel; ++reel) {
            const auto own = g.ReelStrip[reel];
            for (int p = 1; p <= kStops; ++p)
                g.ReelStrip[reel][p] = own[(p - 1 + turn * reel) % kStops + 1];
            for (int i = 0; i < kPaddedStops; ++i)
                g.PaddedStrip[reel][i] = g.ReelStrip[reel][(i - 2 + 2 * kStops - 1) % kStops + 1];
        }
        for (int l = 1; l <= kStops; ++l)
            for (int c = 1; c <= kStops; ++c)
                for (int r = 1; r <= kStops; ++r) {
                    place(g, l, c, r);
                    expectLikeLineByLine(g);
                }
    }
}

}  // namespace
}  // namespace velmo
