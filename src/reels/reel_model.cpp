// Reel positions, motion and the rows in view.
#include "reels/reel_model.h"

namespace velmo {

void fillSymbolWindow(GameState& g, int reel) {
    const int p = g.ReelPos[reel];
    // The padded strip holds every window of a stop straight through; it is filled at every reel
    // stop.
    if (p >= 1 && p <= kStops) {
        for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = g.PaddedStrip[reel][p + k - 1];
        return;
    }
    for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = g.ReelStrip[reel][stopAt(p, k - 3)];
}

}  // namespace velmo
