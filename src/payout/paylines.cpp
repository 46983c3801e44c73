// Payline evaluation over the reels' resting window.
#include "payout/paylines.h"

#include "payout/pay_table.h"
#include "record/saved_record.h"
#include "reels/reel_model.h"

namespace velmo {

int linePay(GameState& g, int left, int centre, int right) {
    const LineWin win = payTableLookup(left, centre, right);
    if (win.kind == PayKind::bigBonus) {
        g.BonusFlags[1] = 0;
        logBigBonus(g);
    } else if (win.kind == PayKind::regularBonus) {
        g.BonusFlags[2] = 0;
        logRegularBonus(g);
    }
    return win.pay;
}

LineEvaluation evaluateLines(GameState& g) {
    // The nine symbols of the window first, by reel and row; the lines then read them.
    int window[kReels][3];
    for (int reel = 1; reel <= kReels; ++reel) {
        for (ReelRow row : {ReelRow::Bottom, ReelRow::Middle, ReelRow::Top}) {
            window[reel - 1][static_cast<int>(row) - 1] = reelSymbol(g, reel, row);
        }
    }
    auto symbol = [&window](int reel, ReelRow row) {
        return window[reel - 1][static_cast<int>(row) - 1];
    };
    LineEvaluation result;
    for (int line = 0; line < kPaylineCount; ++line) {
        const Payline& payline = kPaylines[line];
        const int pay = linePay(g, symbol(1, payline.rows[0]), symbol(2, payline.rows[1]),
                                symbol(3, payline.rows[2]));
        result.pays[line] = pay;
        if (pay > 0) result.lampMask |= payline.lampBit;
    }
    return result;
}

}  // namespace velmo
