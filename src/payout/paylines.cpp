// Payline evaluation over the reels' resting window.
#include "payout/paylines.h"

#include <array>

#include "payout/pay_table.h"
#include "record/saved_record.h"
#include "reels/reel_model.h"

namespace velmo {
namespace {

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

bool isSymbol(int s) {
    return static_cast<unsigned>(s - 1) < static_cast<unsigned>(kSymbols);
}

}  // namespace

int linePay(GameState& g, int left, int centre, int right) {
    const LineWin win = payTableLookup(left, centre, right);
    bonusLineOf(g, win.kind);
    return win.pay;
}

LineEvaluation evaluateLines(GameState& g) {
    // The nine symbols of the window first, by reel and row (bottom first); the lines then read
    // them. When all nine are symbols, as on every machine, every line is one look-up.
    std::array<int, 3> window[kReels];
    bool allSymbols = true;
    for (int reel = 1; reel <= kReels; ++reel) {
        window[reel - 1] = reelRows(g, reel);
        for (int s : window[reel - 1]) allSymbols = allSymbols && isSymbol(s);
    }
    LineEvaluation result;
    for (int line = 0; line < kPaylineCount; ++line) {
        const Payline& payline = kPaylines[static_cast<std::size_t>(line)];
        const int left = onLine(window[0], payline, kLeftReel);
        const int centre = onLine(window[1], payline, kCentreReel);
        const int right = onLine(window[2], payline, kRightReel);
        const LineWin win =
            allSymbols ? kTripleWins[static_cast<std::size_t>(left - 1)][static_cast<std::size_t>(
                             centre - 1)][static_cast<std::size_t>(right - 1)]
                       : firstMatchingRule(left, centre, right);
        bonusLineOf(g, win.kind);
        result.pays[static_cast<std::size_t>(line)] = win.pay;
        result.lampMask |= win.pay > 0 ? payline.lampBit : 0;
    }
    return result;
}

}  // namespace velmo
