// The three free-running random counters the lottery reads its numbers from.
#pragma once

#include "game/game_state.h"

namespace velmo {

// Moves RandomLow and RandomWide on by a random step (draw(128), then draw(1024)) and derives
// RandomHigh from RandomWide. Run at every reel step and once more at the lever.
void advanceRandomCounters(GameState& g);

}  // namespace velmo
