// Reel positions, motion and the rows in view.
#include "reels/reel_model.h"

namespace velmo {

void fillSymbolWindowByStops(GameState& g, int reel) {
    const int p = g.ReelPos[reel];
    for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = g.ReelStrip[reel][stopAt(p, k - 3)];
}

}  // namespace velmo
