// The lever's flags as the stop controls test them first: most games draw none, and then every
// stop is decided without looking at them one by one.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/game_state.h"

namespace velmo {

// Flags 1..6 in one test: two loads, one for flags 1..4 and one for 5 and 6.
inline bool anyStopFlagSet(const GameState& g) {
    std::uint64_t first = 0;  // flags 1..4
    std::uint32_t last = 0;   // flags 5 and 6
    std::memcpy(&first, &g.BonusFlags[1], sizeof first);
    std::memcpy(&last, &g.BonusFlags[5], sizeof last);
    return (first | last) != 0;
}

}  // namespace velmo
