// The left reel's stop control: how far the left reel slides once its stop is accepted.
#pragma once

#include "core/game_state.h"

namespace velmo {

// The left reel's slide, 1..5; never refuses. Fills SymbolWindow for the left reel and, when
// there is nothing to serve, may take one number from the machine's random generator.
int stopLeftReel(GameState& g);

// A slide 1..5 that brings `target` into view with no 7 beside it on the rows checked, or 0.
// Reads SymbolWindow as filled for the left reel.
int leftTargetSlide(const GameState& g, int target);

}  // namespace velmo
