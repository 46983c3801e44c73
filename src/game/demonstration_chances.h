// The demonstration's two chance draws of every pass: the left stop's, the pass's third number,
// and the centre stop's, its fourth (the counters take the first two).
#pragma once

#include <cstdint>

#include "platform/random.h"

namespace velmo {

inline constexpr float kLeftChance = 0.2f;
inline constexpr float kCentreChance = 0.3f;

// A chance hits when the state its draw leaves is below this many states.
inline constexpr std::uint32_t kLeftChanceBelow = RandomGenerator::statesBelow(kLeftChance);
inline constexpr std::uint32_t kCentreChanceBelow = RandomGenerator::statesBelow(kCentreChance);

// From the state before a pass to the state each chance draw leaves, when nothing between took
// a number.
inline constexpr RandomGenerator::Jump kToLeftChance = RandomGenerator::jumpOf(3);
inline constexpr RandomGenerator::Jump kToCentreChance = RandomGenerator::jumpOf(4);

}  // namespace velmo
