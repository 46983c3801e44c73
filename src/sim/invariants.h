// The ranges every field of a running machine stays in, checked after each game of a soak run.
#pragma once

#include <optional>
#include <string>

#include "core/game_state.h"

namespace velmo::sim {

struct InvariantBreach {
    std::string field;  // e.g. "ReelPos[2]"
    int value = 0;
};

// The first field out of its range, or nothing. The medal count is not checked: a simulated
// machine holds its medals and counts bet and paid beside them.
std::optional<InvariantBreach> findInvariantBreach(const GameState& g);

}  // namespace velmo::sim
