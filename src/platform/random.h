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
    return static_cast<int>(std::floor(product));
}

class RandomGenerator {
public:
    static constexpr std::uint32_t kInitialState = 0x050000;

    // The next uniform number in [0, 1), exact in single precision.
    float random() {
        state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFFu;
        return static_cast<float>(state_) / 16777216.0f;
    }

    // draw(n): an integer 0..n-1.
    int draw(int n) { return scaledFloor(random(), n); }

    // Bits 8..23 of the state become the XOR of the two highest 16-bit words of `seed` as an
    // IEEE-754 double; bits 0..7 keep their value.
    void reseed(double seed);

    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state & 0xFFFFFFu; }

private:
    std::uint32_t state_ = kInitialState;
};

}  // namespace velmo
