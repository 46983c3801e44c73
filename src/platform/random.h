// The machine's uniform random-number generator: a 24-bit linear congruential sequence whose
// every value the lottery depends on. One generator per machine, never shared.
#pragma once

#include <cmath>
#include <cstdint>

namespace velmo {

// The game's draws take floor(u × n) in single precision; a double product can round across an
// integer where the float one does not, so the product is kept in float here, in one place.
inline int scaledFloor(float u, int n) {
    const float product = u * static_cast<float>(n);
    // The draws never scale by a negative count, and for a product of 0 or more truncating is the
    // floor; it spares the rounding step on every draw.
    if (product >= 0.0f) return static_cast<int>(product);
    return static_cast<int>(std::floor(product));
}

class RandomGenerator {
public:
    static constexpr std::uint32_t kInitialState = 0x050000;

    // The next uniform number in [0, 1), exact in single precision.
    float random() {
        state_ = (state_ * kMultiplier + kIncrement) & kMask;
        return static_cast<float>(state_) / 16777216.0f;
    }

    // draw(n): an integer 0..n-1.
    int draw(int n) { return scaledFloor(random(), n); }

    // The next two numbers, the same as two calls of random(). The second state is reached from
    // the current one in a single step, so it need not wait for the first.
    void randomPair(float& first, float& second) {
        const std::uint32_t next = (state_ * kMultiplier + kIncrement) & kMask;
        state_ = (state_ * kMultiplier2 + kIncrement2) & kMask;
        first = static_cast<float>(next) / 16777216.0f;
        second = static_cast<float>(state_) / 16777216.0f;
    }

    // Bits 8..23 of the state become the XOR of the two highest 16-bit words of `seed` as an
    // IEEE-754 double; bits 0..7 keep their value.
    void reseed(double seed);

    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state & 0xFFFFFFu; }

private:
    static constexpr std::uint32_t kMultiplier = 16598013u;
    static constexpr std::uint32_t kIncrement = 12820163u;
    static constexpr std::uint32_t kMask = 0xFFFFFFu;
    // Two steps as one: state * a^2 + (a * c + c), modulo 2^24.
    static constexpr std::uint32_t kMultiplier2 = (kMultiplier * kMultiplier) & kMask;
    static constexpr std::uint32_t kIncrement2 = (kMultiplier * kIncrement + kIncrement) & kMask;

    std::uint32_t state_ = kInitialState;
};

}  // namespace velmo
