// The live displays around the reel window: payline lamps, bonus lamp, paid and medal counters.
#pragma once

#include "game/game_state.h"

namespace velmo {

// Bits 1 falling diagonal, 2 top, 4 middle, 8 bottom, 16 rising diagonal: set bits lit.
void drawLineLamps(GameState& g, int mask);
// 0 plain, 2 second flashing phase, any other value the first.
void drawBonusLamp(GameState& g, int mode);
void drawPaidCounter(GameState& g, int count);
// Also keeps Medals within 0..30000.
void drawMedalCounter(GameState& g);

}  // namespace velmo
