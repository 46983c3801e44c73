// The left reel's stop control: how far the left reel slides once its stop is accepted.
#pragma once

#include <cstdint>

#include "core/game_state.h"

namespace velmo {

// The left reel's slide, 1..5; never refuses. Fills SymbolWindow for the left reel and, when
// there is nothing to serve, may take one number from the machine's random generator.
int stopLeftReel(GameState& g);

// The slide for SymbolWindow as filled for the left reel: what stopLeftReel decides, worked out
// from the window and the flags.
int leftSlideFromWindow(GameState& g);

// floor(u × n) for the number u = state / 2^24 of a generator state, in whole numbers; 0 for n 0.
// For n = 4 and 5, the draws of the left stop, the same as the game's float product at every
// state.
inline int wholeDraw(std::uint32_t state, int n) {
    return static_cast<int>((std::uint64_t{state} * static_cast<std::uint32_t>(n)) >> 24);
}

// A slide 1..5 that brings `target` into view with no 7 beside it on the rows checked, or 0.
// Reads SymbolWindow as filled for the left reel.
int leftTargetSlide(const GameState& g, int target);

}  // namespace velmo
