// The cabinet: frames, bezel, payline markings, plates, notice, title and the pay-table panel,
// drawn once at start-up with the live displays in their starting state.
#pragma once

#include "core/game_state.h"

namespace velmo {

void drawCabinet(GameState& g);

}  // namespace velmo
