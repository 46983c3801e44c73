// The band-limited square wave, the speaker's filter, the volume and the fade.
#include "host_output/beeper_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmo {
namespace {

// Volume is heard roughly by its square: 50 sounds about half as loud as 100.
double levelOf(int volume) {
    const double share = std::clamp(volume, 0, 100) / 100.0;
    return share * share * BeeperVoice::kFullLevel * 32767.0;
}

}  // namespace

BeeperVoice::BeeperVoice(int sampleRate, int volume, bool muted)
    : sampleRate_(sampleRate),
      smoothing_(1.0 - std::exp(-2.0 * std::numbers::pi * kSpeakerCutoffHz / sampleRate)),
      level_(levelOf(volume)),
      muted_(muted),
      fadeStep_(1000.0 / (kFadeOutMs * static_cast<double>(sampleRate))) {}

void BeeperVoice::setVolume(int volume) {
    level_.store(levelOf(volume));
}

double BeeperVoice::gain() {
    if (fadingOut_.load(std::memory_order_relaxed) && fade_ > 0.0) {
        fade_ = std::max(0.0, fade_ - fadeStep_);
        if (fade_ == 0.0) fadedOut_.store(true);
    }
    if (muted_.load(std::memory_order_relaxed)) return 0.0;
    return fade_ * level_.load(std::memory_order_relaxed);
}

std::int16_t BeeperVoice::next(int frequency) {
    double wave = 0.0;
    if (frequency > 0) {
        // A pitch of half the sample rate or above has no harmonic to play: it is silent.
        const double step = frequency / sampleRate_;
        wave = bandLimitedSquare(phase_, step);
        phase_ = advancePhase(phase_, step);
    } else {
        phase_ = 0.0;
    }
    filtered_ += smoothing_ * (wave - filtered_);
    return static_cast<std::int16_t>(std::lround(filtered_ * gain()));
}

void BeeperVoice::fill(int frequency, std::int16_t* out, std::size_t count) {
    if (count == 0) return;
    // The fade changes the gain sample by sample: its last few milliseconds go the plain way.
    if (fadingOut_.load(std::memory_order_relaxed)) {
        for (std::size_t i = 0; i < count; ++i) out[i] = next(frequency);
        return;
    }
    const double steadyGain = gain();
    if (frequency > 0) {
        fillTone(frequency, steadyGain, out, count);
    } else {
        phase_ = 0.0;
        fillSilence(steadyGain, out, count);
    }
}

// In silence the filter decays until a step no longer changes it (at the smallest subnormal, or
// zero); from there every sample is the same, so the rest is written at once.
void BeeperVoice::fillSilence(double steadyGain, std::int16_t* out, std::size_t count) {
    const double wave = 0.0;
    std::size_t i = 0;
    while (i < count) {
        const double before = filtered_;
        filtered_ += smoothing_ * (wave - filtered_);
        out[i++] = static_cast<std::int16_t>(roundHalfAway(filtered_ * steadyGain));
        if (bitsOf(filtered_) == bitsOf(before)) break;
    }
    std::fill(out + i, out + count, out[i - 1]);
}

void BeeperVoice::fillTone(int frequency, double steadyGain, std::int16_t* out, std::size_t count) {
    const double step = frequency / sampleRate_;
    std::size_t done = 0;
    while (done < count) {
        const std::span<const ToneCache::Sample> tone =
            tones_.tone(frequency, step, phase_, count - done);
        double filtered = filtered_;
        for (const ToneCache::Sample& sample : tone) {
            filtered += smoothing_ * (sample.wave - filtered);
            out[done++] = static_cast<std::int16_t>(roundHalfAway(filtered * steadyGain));
        }
        filtered_ = filtered;
        phase_ = tone.back().phaseAfter;
    }
}

}  // namespace velmo
