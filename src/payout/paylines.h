// Payline evaluation: the pay of each of the five lines once the right reel rests and the game's
// total, with the bonus effects of a bonus line (its flag cleared, a bonus log entry).
#pragma once

#include <array>

#include "core/machine.h"
#include "reels/payline_rows.h"

namespace velmo {

struct LineEvaluation {
    // In the paylines' order.
    std::array<int, kPaylineCount> pays{};
    int lampMask = 0;
    // The game's total, gameTotal of the pays; evaluateLines fills it.
    int total = 0;
    // Bit k: small-win rule k of the pay table (3-3-3, 4-4-4, 5-5-5, 6-6-6, 7-7-any, 7-any) paid
    // on some line; evaluateLines fills it.
    unsigned smallWinRules = 0;
};

// The game's total from the five line pays: their sum, overridden by a 15, then a 365, then a 90.
int gameTotal(const LineEvaluation& lines);

// The pay of one triple; a bonus triple clears its flag and writes its bonus log entry.
int linePay(Machine& g, int left, int centre, int right);
LineEvaluation evaluateLines(Machine& g);

// The lines of the window the reels show where it is one the table of every window of the
// machine's own strips serves (no bonus line, the rows the strips' own), as evaluateLines would
// give them; null for any other window. Nothing in the game changes.
const LineEvaluation* servedLines(const GameState& g);

}  // namespace velmo
