// The three free-running random counters the lottery reads its numbers from.
#pragma once

#include "core/game_state.h"

namespace velmo {

// x MOD m for a power of two m. The counters never go below 0, where it is the low bits; a
// negative x keeps the remainder with the dividend's sign.
inline int counterMod(int x, int m) {
    return x >= 0 ? (x & (m - 1)) : x % m;
}

// Moves RandomLow and RandomWide on by a random step (draw(128), then draw(1024)) and derives
// RandomHigh from RandomWide. Run at every reel step and once more at the lever, so it is kept
// inline.
inline void advanceRandomCounters(GameState& g) {
    int low = 0;
    int wide = 0;
    g.Random.drawPair(128, 1024, low, wide);
    g.RandomLow = static_cast<int16>(counterMod(g.RandomLow + low, 256));
    g.RandomWide = static_cast<int16>(counterMod(g.RandomWide + wide, 8192));
    g.RandomHigh = static_cast<int16>(counterMod(g.RandomWide, 32));
}

}  // namespace velmo
