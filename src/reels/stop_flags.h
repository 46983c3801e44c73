// The lever's flags as the stop controls test them first: most games draw none but perhaps the
// symbol-7 flag (6) or flag 5, which some stops leave aside, and then a stop is decided without
// looking at the flags one by one.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/game_state.h"

namespace velmo {

// Flags 1..kLast (4 to 6) all 0, in one load for flags 1..4 and one more for the rest.
template <int kLast>
bool flagsClearThrough(const GameState& g) {
    static_assert(kLast >= 4 && kLast <= 6);
    std::uint64_t first = 0;  // flags 1..4
    std::memcpy(&first, &g.BonusFlags[1], sizeof first);
    if constexpr (kLast == 4) {
        return first == 0;
    } else if constexpr (kLast == 5) {
        return (first | static_cast<std::uint16_t>(g.BonusFlags[5])) == 0;
    } else {
        std::uint32_t last = 0;  // flags 5 and 6
        std::memcpy(&last, &g.BonusFlags[5], sizeof last);
        return (first | last) == 0;
    }
}

}  // namespace velmo
