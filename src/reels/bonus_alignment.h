// The bonus alignment check: lights the bonus lamp when the stopped left and centre reels
// show a pair of 1s on a payline.
#pragma once

#include "game/game_state.h"

namespace velmo {

// Sets ReachLamp to 1 when a pair of 1s shares a payline; never clears it.
void checkBonusAlignment(GameState& g);

}  // namespace velmo
