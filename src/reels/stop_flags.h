// The lever's flags as the stop controls test them first: most games draw none but perhaps the
// symbol-7 flag (6) or flag 5, which some stops leave aside, and then a stop is decided without
// looking at the flags one by one.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/game_state.h"

namespace velmo {

// Flags 1..4 as one word, 16 bits a flag, as they lie in memory.
inline std::uint64_t flagsOneToFour(const GameState& g) {
    std::uint64_t word = 0;
    std::memcpy(&word, &g.BonusFlags[1], sizeof word);
    return word;
}

// That word when flag k (1..4) alone of them is set, at 1.
constexpr std::uint64_t loneFlagWord(int k) {
    const int lane = std::endian::native == std::endian::little ? k - 1 : 4 - k;
    return std::uint64_t{1} << (16 * lane);
}

// Flags 1..kLast (4 to 6) all 0, in one load for flags 1..4 and one more for the rest.
template <int kLast>
bool flagsClearThrough(const GameState& g) {
    static_assert(kLast >= 4 && kLast <= 6);
    const std::uint64_t first = flagsOneToFour(g);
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
