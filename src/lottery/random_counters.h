// The three free-running random counters the lottery reads its numbers from.
#pragma once

#include "game/game_state.h"

namespace velmo {

// Moves RandomLow and RandomWide on by a random step (draw(128), then draw(1024)) and derives
// RandomHigh from RandomWide. Run at every reel step and once more at the lever, so it is kept
// inline.
inline void advanceRandomCounters(GameState& g) {
    float low = 0.0f;
    float wide = 0.0f;
    g.Random.randomPair(low, wide);
    g.RandomLow = static_cast<int16>((g.RandomLow + scaledFloor(low, 128)) % 256);
    g.RandomWide = static_cast<int16>((g.RandomWide + scaledFloor(wide, 1024)) % 8192);
    g.RandomHigh = static_cast<int16>(g.RandomWide % 32);
}

}  // namespace velmo
