// Payline evaluation: the pay of each of the five lines once the right reel rests, with the
// bonus effects of a bonus line (its flag cleared, a bonus log entry).
#pragma once

#include <array>

#include "core/game_state.h"
#include "reels/payline_rows.h"

namespace velmo {

struct LineEvaluation {
    // In the paylines' order.
    std::array<int, kPaylineCount> pays{};
    int lampMask = 0;
};

// The pay of one triple; a bonus triple clears its flag and writes its bonus log entry.
int linePay(GameState& g, int left, int centre, int right);
LineEvaluation evaluateLines(GameState& g);

}  // namespace velmo
