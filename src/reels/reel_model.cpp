// Reel positions, motion and the rows in view.
#include "reels/reel_model.h"

namespace velmo {

void stepReels(GameState& g) {
    for (int r = 1; r <= kReels; ++r) {
        if (g.ReelState[r] != 1) g.ReelPos[r] = static_cast<int16>(stopAt(g.ReelPos[r], 1));
    }
}

void countDownReels(GameState& g) {
    for (int r = 1; r <= kReels; ++r) {
        if (g.ReelState[r] > 1) --g.ReelState[r];
    }
}

void fillSymbolWindow(GameState& g, int reel) {
    const int p = g.ReelPos[reel];
    for (int k = 1; k <= 7; ++k) g.SymbolWindow[k] = g.ReelStrip[reel][stopAt(p, k - 3)];
}

}  // namespace velmo
