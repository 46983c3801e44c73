// The reel window: each moving reel drawn in a half-step frame and then a full-step frame, so the
// symbols roll down one text row per frame; a stopped reel costs the reel-weight wait instead.
#pragma once

#include "core/game_state.h"

namespace velmo {

void drawReelWindow(GameState& g, int left, int centre, int right);
void drawSymbol(GameState& g, int stop, int row, int column, int reel);
void drawSymbolTop(GameState& g, int stop, int row, int column, int reel);
void drawSymbolBottom(GameState& g, int stop, int row, int column, int reel);

}  // namespace velmo
