// The five paylines across the reel window: the row each crosses on the left, centre and right
// reel, and its bit in the line lamps' mask.
#pragma once

#include <array>

#include "core/game_state.h"
#include "reels/reel_model.h"

namespace velmo {

struct Payline {
    std::array<ReelRow, kReels> rows;  // left, centre, right reel
    int lampBit;
};

inline constexpr int kPaylineCount = 5;

// In the order the payout evaluates them; its pays and the trace's list keep this order.
inline constexpr std::array<Payline, kPaylineCount> kPaylines = {{
    {{ReelRow::Bottom, ReelRow::Bottom, ReelRow::Bottom}, 8},  // bottom line
    {{ReelRow::Bottom, ReelRow::Middle, ReelRow::Top}, 16},    // rising diagonal
    {{ReelRow::Middle, ReelRow::Middle, ReelRow::Middle}, 4},  // middle line
    {{ReelRow::Top, ReelRow::Middle, ReelRow::Bottom}, 1},     // falling diagonal
    {{ReelRow::Top, ReelRow::Top, ReelRow::Top}, 2},           // top line
}};

// The three rows a reel shows, by row (index 0 bottom), as the reels stand now.
inline std::array<int, 3> reelRows(const GameState& g, int reel) {
    return {reelSymbol(g, reel, ReelRow::Bottom), reelSymbol(g, reel, ReelRow::Middle),
            reelSymbol(g, reel, ReelRow::Top)};
}

// What one of the rows above shows on the line's row for `reel` (1..3).
inline int onLine(const std::array<int, 3>& rows, const Payline& line, int reel) {
    return rows[static_cast<std::size_t>(static_cast<int>(line.rows[reel - 1]) - 1)];
}

}  // namespace velmo
