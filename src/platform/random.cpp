// Reseeding of the random-number generator.
#include "platform/random.h"

#include <bit>

namespace velmo {

void RandomGenerator::reseed(double seed) {
    const auto bits = std::bit_cast<std::uint64_t>(seed);
    const auto word45 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFFu);
    const auto word67 = static_cast<std::uint32_t>((bits >> 48) & 0xFFFFu);
    state_ = ((word45 ^ word67) << 8) | (state_ & 0xFFu);
}

}  // namespace velmo
