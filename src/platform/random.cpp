// Reseeding of the random-number generator.
#include "platform/random.h"

#include <cstring>

namespace velmo {

void RandomGenerator::reseed(double seed) {
    // The seed's IEEE 754 bits (memcpy rather than std::bit_cast, which the browser's library
    // lacks).
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof seed);
    std::memcpy(&bits, &seed, sizeof bits);
    const auto word45 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFFu);
    const auto word67 = static_cast<std::uint32_t>((bits >> 48) & 0xFFFFu);
    state_ = ((word45 ^ word67) << 8) | (state_ & 0xFFu);
}

}  // namespace velmo
