// Runs of quiet passes played at once: the passes of a machine without a host in which the
// demonstration's chance draws stop nothing and the reels step as known in advance.
#pragma once

#include "game/game_state.h"

namespace velmo {

// Plays the quiet passes that follow, at most `budget` of them, and returns how many: while all
// three reels spin, the passes whose left-stop chance fails; while only the left rests, those
// whose centre-stop chance fails; while left and centre rest, those before the right reel
// reaches stop 19. The pass that ends the run is left to the loop. The machine must have no
// keyboard and no screen, and nothing outside must stop it: such a pass only steps the
// generator, the counters and the reels (and, for the right reel's wait, looks for a pair of 1s).
long long skipQuietPasses(GameState& g, long long budget);

}  // namespace velmo
