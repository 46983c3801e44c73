// The beeper's tone sample by sample: the band-limited square wave at a phase, and the cache of
// the wave's values of each tone a voice has played. A tone's values depend only on its pitch
// and the phase it starts from, so a melody played again from the same phase reads them back
// instead of summing the harmonics anew, value for value the same.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

namespace velmo {

// A double's bits, for telling values apart exactly (memcpy rather than std::bit_cast, which the
// browser's library lacks).
inline std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The wave at `phase` (0 ≤ phase < 1) of a square of `step` cycles a sample: high for the first
// half of a cycle, low for the second, its odd harmonics summed up to half the sample rate.
double bandLimitedSquare(double phase, double step);
// The phase one sample on.
inline double advancePhase(double phase, double step) {
    phase += step;
    return phase - std::floor(phase);
}

// The nearest whole number, halves away from zero, as std::lround gives it, for x within long's
// range and |x| < 2^52: x minus its whole part is exact there, so the half is judged on the exact
// remainder.
inline long roundHalfAway(double x) {
    long whole = static_cast<long>(x);
    const double rest = x - static_cast<double>(whole);
    if (rest >= 0.5) ++whole;
    if (rest <= -0.5) --whole;
    return whole;
}

class ToneCache {
public:
    struct Sample {
        double wave;
        double phaseAfter;  // the phase of the sample that follows
    };

    // At most this many samples are kept (16 bytes each, 16 MiB in all); past it, tones are
    // summed anew.
    static constexpr std::size_t kMaxSamples = std::size_t{1} << 20;

    explicit ToneCache(std::size_t maxSamples = kMaxSamples) : maxSamples_(maxSamples) {}

    // The first samples, at most `count` and at least one, of the tone of `frequency` Hz (`step`
    // cycles a sample) from `phase`. The view lasts until the next call.
    std::span<const Sample> tone(int frequency, double step, double phase, std::size_t count);

    std::size_t samplesKept() const { return kept_; }

private:
    struct Key {
        int frequency;
        std::uint64_t phaseBits;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, std::vector<Sample>, KeyHash> tones_;
    std::vector<Sample> scratch_;
    std::size_t maxSamples_;
    std::size_t kept_ = 0;
};

}  // namespace velmo
