// Reel positions, motion and the rows in view.
#include "reels/reel_model.h"

namespace velmo {

void fillSymbolWindow(GameState& g, int reel) {
    const int p = g.ReelPos[reel];
    // Mostly the window lies within the strip and is read straight through; it is filled at every
    // reel stop.
    if (p >= 3 && p <= kStops - 4) {
        for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = g.ReelStrip[reel][p + k - 3];
        return;
    }
    for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = g.ReelStrip[reel][stopAt(p, k - 3)];
}

}  // namespace velmo
