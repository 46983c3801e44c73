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

// High for the first half of a cycle, low for the second: the square's odd harmonics summed up
// to half the sample rate and none above, so none folds back as a tone of another pitch.
// sin(kθ) for k = 1, 3, 5, ... comes by the recurrence sin((k+2)θ) = 2cos(2θ)sin(kθ) - sin((k-2)θ).
double BeeperVoice::square(double step) {
    const double theta = 2.0 * std::numbers::pi * phase_;
    const double twiceCos2 = 2.0 * std::cos(2.0 * theta);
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
    phase_ += step;
    phase_ -= std::floor(phase_);
    return 4.0 / std::numbers::pi * sum;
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
        wave = square(frequency / sampleRate_);
    } else {
        phase_ = 0.0;
    }
    filtered_ += smoothing_ * (wave - filtered_);
    return static_cast<std::int16_t>(std::lround(filtered_ * gain()));
}

void BeeperVoice::fill(int frequency, std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = next(frequency);
}

}  // namespace velmo
