// Reel positions, motion and the rows in view.
#include "reels/reel_model.h"

#include <cstring>

namespace velmo {

void fillSymbolWindow(GameState& g, int reel) {
    const int p = g.ReelPos[reel];
    // The padded strip holds every window of a stop straight through; it is filled at every reel
    // stop.
    if (p >= 1 && p <= kStops) {
        std::memcpy(&g.SymbolWindow[1], &g.PaddedStrip[reel][p], 7 * sizeof(int16));
        return;
    }
    for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = g.ReelStrip[reel][stopAt(p, k - 3)];
}

}  // namespace velmo
