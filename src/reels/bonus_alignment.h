// The bonus alignment check: lights the bonus lamp when the stopped left and centre reels
// show a pair of 1s on a payline.
#pragma once

#include "core/game_state.h"
#include "reels/reel_model.h"

namespace velmo {

// The left reel's half of the check, once the centre reel shows a 1 on some row.
void checkLeftBesideCentreOne(GameState& g);

// Sets ReachLamp to 1 when a pair of 1s shares a payline; never clears it. Every line runs
// through the centre reel, so without a 1 there is no pair; the check runs at every pass while
// the centre reel rests, and that first look is kept inline.
inline void checkBonusAlignment(GameState& g) {
    if (reelSymbol(g, kCentreReel, ReelRow::Bottom) != 1 &&
        reelSymbol(g, kCentreReel, ReelRow::Middle) != 1 &&
        reelSymbol(g, kCentreReel, ReelRow::Top) != 1) {
        return;
    }
    checkLeftBesideCentreOne(g);
}

}  // namespace velmo
