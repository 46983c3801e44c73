// The square wave's harmonic sum, and the tones kept by pitch and starting phase.
#include "host_output/beeper_tone.h"

#include <algorithm>
#include <numbers>

namespace velmo {

// sin(kθ) for k = 1, 3, 5, ... comes by the recurrence sin((k+2)θ) = 2cos(2θ)sin(kθ) - sin((k-2)θ).
double bandLimitedSquare(double phase, double step) {
    const double theta = 2.0 * std::numbers::pi * phase;
    const double twiceCos2 = 2.0 * std::cos(2.0 * theta);
    // `step` is the part of a cycle per sample and must be above zero. Harmonics past half the
    // sample rate would alias, so they are left out: 440 Hz at 44100 Hz allows 50, and the last
    // odd one summed is 49.
    const int harmonics = static_cast<int>(0.5 / step);
    double previous = -std::sin(theta);  // sin(-θ)
    double current = std::sin(theta);
    double sum = 0.0;
    for (int k = 1; k <= harmonics; k += 2) {
        sum += current / k;
        const double next = twiceCos2 * current - previous;
        previous = current;
        current = next;
    }
    // The factor of the square wave's Fourier series brings it to a height of 1, though the
    // cut-off sum overshoots a little near the edges.
    return 4.0 / std::numbers::pi * sum;
}

std::size_t ToneCache::KeyHash::operator()(const Key& key) const {
    return std::hash<std::uint64_t>{}(key.phaseBits ^
                                      (static_cast<std::uint64_t>(key.frequency) << 40));
}

namespace {

// Appends `count` samples of the tone that goes on from `phase`.
void sum(std::vector<ToneCache::Sample>& samples, double step, double phase, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const double wave = bandLimitedSquare(phase, step);
        phase = advancePhase(phase, step);
        // The phase stored is that of the following sample, so a tone can be resumed from its last
        // entry.
        samples.push_back({wave, phase});
    }
}

}  // namespace

// May return fewer samples than asked, but at least one; the caller goes on from the last
// phaseAfter. A later call may move or overwrite the samples behind the span.
std::span<const ToneCache::Sample> ToneCache::tone(int frequency, double step, double phase,
                                                   std::size_t count) {
    count = std::max<std::size_t>(count, 1);
    // `step` is not in the key, so one frequency must come with the same step for the life of the
    // cache.
    const Key key{frequency, bitsOf(phase)};
    auto found = tones_.find(key);
    if (found == tones_.end() && kept_ < maxSamples_) {
        found = tones_.emplace(key, std::vector<Sample>{}).first;
    }
    if (found != tones_.end()) {
        std::vector<Sample>& kept = found->second;
        // A kept tone grows only by what is missing: with 300 kept and 500 asked, 200 are added,
        // or fewer if the shared limit is reached.
        if (kept.size() < count && kept_ < maxSamples_) {
            const std::size_t more = std::min(count - kept.size(), maxSamples_ - kept_);
            sum(kept, step, kept.empty() ? phase : kept.back().phaseAfter, more);
            kept_ += more;
        }
        if (!kept.empty()) return std::span(kept).first(std::min(count, kept.size()));
    }
    // The cache is full and this tone is not in it, so it is summed afresh, in bounded pieces.
    scratch_.clear();
    sum(scratch_, step, phase, std::min<std::size_t>(count, 4096));
    return scratch_;
}

}  // namespace velmo
