// A pair of 1s on any of the five lines means a 1 or 2 on the right reel would pay a bonus.
#include "reels/bonus_alignment.h"

#include "reels/payline_rows.h"

namespace velmo {

void checkLeftBesideCentreOne(GameState& g) {
    const auto left = reelRows(g, kLeftReel);
    const auto centre = reelRows(g, kCentreReel);
    for (const Payline& line : kPaylines) {
        if (onLine(left, line, kLeftReel) == 1 && onLine(centre, line, kCentreReel) == 1) {
            g.ReachLamp = 1;
            return;
        }
    }
}

}  // namespace velmo
