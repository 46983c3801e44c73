// Advancing the random counters.
#include "lottery/random_counters.h"

namespace velmo {

// Steps two wrapping counters and derives RandomHigh from the new RandomWide: 8000 + 500 wraps to
// 308, giving 20.
void advanceRandomCounters(GameState& g) {
    g.RandomLow = static_cast<int16>((g.RandomLow + g.Random.draw(128)) % 256);
    g.RandomWide = static_cast<int16>((g.RandomWide + g.Random.draw(1024)) % 8192);
    g.RandomHigh = static_cast<int16>(g.RandomWide % 32);
}

}  // namespace velmo
