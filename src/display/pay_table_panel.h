// The pay-table panel on the left of the cabinet: every winning combination and its pay.
#pragma once

#include "core/game_state.h"

namespace velmo {

void drawPayTablePanel(GameState& g);

}  // namespace velmo
