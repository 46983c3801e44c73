// A pair of 1s on any of the five lines means a 1 or 2 on the right reel would pay a bonus.
#include "reels/bonus_alignment.h"

namespace velmo {

void checkLeftBesideCentreOne(GameState& g) {
    const bool cb = reelSymbol(g, kCentreReel, ReelRow::Bottom) == 1;
    const bool cm = reelSymbol(g, kCentreReel, ReelRow::Middle) == 1;
    const bool ct = reelSymbol(g, kCentreReel, ReelRow::Top) == 1;
    const bool lb = reelSymbol(g, kLeftReel, ReelRow::Bottom) == 1;
    const bool lm = reelSymbol(g, kLeftReel, ReelRow::Middle) == 1;
    const bool lt = reelSymbol(g, kLeftReel, ReelRow::Top) == 1;

    const bool bottomLine = lb && cb;
    const bool risingDiagonal = lb && cm;
    const bool middleLine = lm && cm;
    const bool fallingDiagonal = lt && cm;
    const bool topLine = lt && ct;
    if (bottomLine || risingDiagonal || middleLine || fallingDiagonal || topLine) g.ReachLamp = 1;
}

}  // namespace velmo
