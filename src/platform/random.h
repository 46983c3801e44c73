// The machine's uniform random-number generator: a 24-bit linear congruential sequence whose
// every value the lottery depends on. One generator per machine, never shared.
#pragma once

#include <bit>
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
        state_ = step(state_);
        return uniform(state_);
    }

    // draw(n): an integer 0..n-1.
    int draw(int n) {
        state_ = step(state_);
        return drawFrom(state_, n);
    }

    // The next two draws, the same as draw(firstN) and then draw(secondN). The second state is
    // reached from the current one in a single step, so it need not wait for the first.
    void drawPair(int firstN, int secondN, int& first, int& second) {
        const std::uint32_t next = step(state_);
        state_ = (state_ * kMultiplier2 + kIncrement2) & kMask;
        first = drawFrom(next, firstN);
        second = drawFrom(state_, secondN);
    }

    // random() < p, told from the state alone: u = state / 2^24 exactly, so u < p exactly when
    // the state is below p * 2^24 (a constant for a constant p).
    bool randomBelow(float p) {
        state_ = step(state_);
        return state_ < statesBelow(p);
    }

    // Bits 8..23 of the state become the XOR of the two highest 16-bit words of `seed` as an
    // IEEE-754 double; bits 0..7 keep their value.
    void reseed(double seed);

    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state & 0xFFFFFFu; }

    // Two generators are alike when their next numbers are: when their states are.
    bool operator==(const RandomGenerator&) const = default;

    // n steps of the sequence as one: state * multiplier + increment, modulo 2^24. Every state
    // a run of steps passes through is one such multiply-add from the run's first state, so the
    // states can be worked out side by side instead of one after the other.
    struct Jump {
        std::uint32_t multiplier = 1;
        std::uint32_t increment = 0;

        constexpr std::uint32_t from(std::uint32_t state) const {
            return (state * multiplier + increment) & kMask;
        }
        // The jump back over the same steps (a multiplier of the sequence is odd, so it has an
        // inverse modulo 2^24; each Newton step doubles the bits it is right in).
        constexpr Jump inverse() const {
            std::uint32_t back = multiplier;
            for (int i = 0; i < 5; ++i) back = (back * (2 - multiplier * back)) & kMask;
            return {back, (0u - increment * back) & kMask};
        }
        // This jump, then `next`.
        constexpr Jump then(const Jump& next) const {
            return {(multiplier * next.multiplier) & kMask,
                    (increment * next.multiplier + next.increment) & kMask};
        }
    };
    static constexpr Jump jumpOf(int steps) {
        Jump jump;
        for (int i = 0; i < steps; ++i) jump = jump.then(Jump{kMultiplier, kIncrement});
        return jump;
    }
    // The number of states whose number is below p: random() < p exactly when the state reached
    // is below it.
    static constexpr std::uint32_t statesBelow(float p) {
        if (!(p > 0.0f)) return 0;
        if (p >= 1.0f) return kMask + 1;
        const double scaled = static_cast<double>(p) * 16777216.0;  // exact
        const auto whole = static_cast<std::uint32_t>(scaled);
        return whole < scaled ? whole + 1 : whole;
    }

private:
    static constexpr std::uint32_t kMultiplier = 16598013u;
    static constexpr std::uint32_t kIncrement = 12820163u;
    static constexpr std::uint32_t kMask = 0xFFFFFFu;
    // Two steps as one: state * a^2 + (a * c + c), modulo 2^24.
    static constexpr std::uint32_t kMultiplier2 = (kMultiplier * kMultiplier) & kMask;
    static constexpr std::uint32_t kIncrement2 = (kMultiplier * kIncrement + kIncrement) & kMask;

    static constexpr std::uint32_t step(std::uint32_t state) {
        return (state * kMultiplier + kIncrement) & kMask;
    }
    static float uniform(std::uint32_t state) { return static_cast<float>(state) / 16777216.0f; }

    // floor(u * n) of the state's number. For a power of two the float product is exact, and its
    // floor is the state's top bits.
    static int drawFrom(std::uint32_t state, int n) {
        if (n > 0 && n <= (1 << 24) && std::has_single_bit(static_cast<unsigned>(n))) {
            return static_cast<int>(state >> (24 - std::countr_zero(static_cast<unsigned>(n))));
        }
        return scaledFloor(uniform(state), n);
    }

    std::uint32_t state_ = kInitialState;
};

}  // namespace velmo
