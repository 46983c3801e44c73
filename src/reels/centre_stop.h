// The centre reel's stop control: how far the centre reel slides to pair a symbol with the
// stopped left reel on a payline, or whether the stop is refused.
#pragma once

#include "core/game_state.h"
#include "reels/reel_model.h"

namespace velmo {

// The centre reel's slide, 0..5, where 0 refuses the stop and leaves the reel spinning.
// Fills SymbolWindow for the centre reel.
int stopCentreReel(GameState& g);

// The smallest slide 1..5 that brings `target` onto a centre row sharing a payline with the
// left reel's `leftRow`, or 0. Reads SymbolWindow as filled for the centre reel.
int centreTargetSlide(const GameState& g, ReelRow leftRow, int target);

// The slide pairing `symbol` with each left row that shows it, top, then middle, then bottom;
// each search made replaces the one before, even with 0.
int centrePairSlide(const GameState& g, int symbol);

}  // namespace velmo
