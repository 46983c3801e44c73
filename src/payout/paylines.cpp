// Payline evaluation over the reels' resting window.
#include "payout/paylines.h"

#include <array>
#include <cstdint>

#include "payout/pay_table.h"
#include "record/saved_record.h"
#include "reels/reel_model.h"

namespace velmo {
namespace {

// The nine symbols in view: by reel, then by row (bottom first).
using ReelWindow = std::array<std::array<int, 3>, kReels>;

// A bonus line clears its flag and writes its bonus log entry; rare, so kept out of the loop.
[[gnu::noinline]] void bonusLine(GameState& g, PayKind kind) {
    if (kind == PayKind::bigBonus) {
        g.BonusFlags[1] = 0;
        logBigBonus(g);
    } else {
        g.BonusFlags[2] = 0;
        logRegularBonus(g);
    }
}

void bonusLineOf(GameState& g, PayKind kind) {
    if (kind == PayKind::bigBonus || kind == PayKind::regularBonus) bonusLine(g, kind);
}

bool onStrip(int position) {
    return static_cast<unsigned>(position - 1) < static_cast<unsigned>(kStops);
}

// The rows of reels at positions outside the strip's 1..21, found stop by stop.
ReelWindow windowByStops(const GameState& g) {
    return {reelRows(g, kLeftReel), reelRows(g, kCentreReel), reelRows(g, kRightReel)};
}

// Where every reel stands on its strip (always, in play) the rows of each are three entries of
// the padded strip in a row, bottom first.
bool allOnStrip(const GameState& g) {
    return onStrip(g.ReelPos[kLeftReel]) && onStrip(g.ReelPos[kCentreReel]) &&
           onStrip(g.ReelPos[kRightReel]);
}

const int16* rowsOnStrip(const GameState& g, int reel) {
    return &g.PaddedStrip[reel][static_cast<std::size_t>(g.ReelPos[reel])];
}

// Each line's three symbols as one index into the packed table, read straight from the rows.
// Negative or large values show in `bits`, and the table does not hold them.
struct LineIndices {
    std::array<int, kPaylineCount> index;
    int bits;
};

LineIndices lineIndicesOnStrip(const GameState& g) {
    const int16* left = rowsOnStrip(g, kLeftReel);
    const int16* centre = rowsOnStrip(g, kCentreReel);
    const int16* right = rowsOnStrip(g, kRightReel);
    LineIndices lines;
    lines.bits = 0;
    for (int row = 0; row < 3; ++row) lines.bits |= left[row] | centre[row] | right[row];
    for (std::size_t line = 0; line < kPaylineCount; ++line) {
        const auto& rows = kPaylines[line].rows;
        const auto at = [&rows](const int16* reel, int r) {
            return reel[static_cast<int>(rows[static_cast<std::size_t>(r - 1)]) - 1];
        };
        lines.index[line] =
            packedTriple(at(left, kLeftReel), at(centre, kCentreReel), at(right, kRightReel));
    }
    return lines;
}

// Every line one look-up in the packed table; the pays and lamps without a branch. The bonus
// effects come after, in the lines' order: no line's pay depends on them.
LineEvaluation evaluatePacked(GameState& g, const std::array<int, kPaylineCount>& index) {
    LineEvaluation result;
    std::array<PackedWin, kPaylineCount> wins{};
    PackedWin seen = 0;
    PackedWin lamps = 0;
    for (std::size_t line = 0; line < kPaylineCount; ++line) {
        const PackedWin win = kPackedWins[static_cast<std::size_t>(index[line])];
        wins[line] = win;
        seen |= win;
        result.pays[line] = static_cast<int>(win & kPackedPayMask);
        lamps |= win & static_cast<PackedWin>(kPaylines[line].lampBit) << kPackedLampShift;
    }
    result.lampMask = static_cast<int>(lamps >> kPackedLampShift);
    if ((seen & kPackedBonusBits) != 0) {
        for (PackedWin win : wins) bonusLineOf(g, packedBonusKind(win));
    }
    return result;
}

// Every line by the rules, whatever the rows show.
LineEvaluation evaluateByRules(GameState& g, const ReelWindow& window) {
    LineEvaluation result;
    for (std::size_t line = 0; line < kPaylineCount; ++line) {
        const Payline& payline = kPaylines[line];
        const LineWin win = firstMatchingRule(onLine(window[0], payline, kLeftReel),
                                              onLine(window[1], payline, kCentreReel),
                                              onLine(window[2], payline, kRightReel));
        bonusLineOf(g, win.kind);
        result.pays[line] = win.pay;
        result.lampMask |= win.pay > 0 ? payline.lampBit : 0;
    }
    return result;
}

// Any window, wherever the reels stand and whatever the strips show; kept out of the way of the
// usual one.
[[gnu::noinline]] LineEvaluation evaluateAnyWindow(GameState& g) {
    return evaluateByRules(g, windowByStops(g));
}

}  // namespace

int linePay(GameState& g, int left, int centre, int right) {
    const LineWin win = payTableLookup(left, centre, right);
    bonusLineOf(g, win.kind);
    return win.pay;
}

LineEvaluation evaluateLines(GameState& g) {
    if (allOnStrip(g)) {
        const LineIndices lines = lineIndicesOnStrip(g);
        if ((lines.bits & ~kPackedSymbolMask) == 0) return evaluatePacked(g, lines.index);
    }
    return evaluateAnyWindow(g);
}

}  // namespace velmo
