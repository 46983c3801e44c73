// The machine program chosen at start-up and the hidden setting drawn for it.
#pragma once

#include "core/game_state.h"

namespace velmo {

// Stores the machine type and draws the setting from the freshly seeded generator: type 1
// settings 1..3, type 2 settings 1..4 and then its luck value StreakChance 1..100, type 3
// settings 1..6.
void drawMachineSetting(GameState& g, int machineType);

}  // namespace velmo
