// The square wave through the speaker's filter, and the player ticked by the samples made.
#include "realtime/beeper_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/time_costs.h"

namespace velmo {
namespace {

// Volume is heard roughly by its square: 50 sounds about half as loud as 100.
double levelOf(int volume) {
    // One class shapes a square wave into samples; the other counts those samples and ticks the
    // music player when a tick is due. The stream holds the pitch between ticks and asks the voice
    // for one sample at a time. Level and mute are atomics, since they may change while samples
    // are made.
    const double share = std::clamp(volume, 0, 100) / 100.0;
    // Volume 50 gives 0.25 × 0.5 × 32767, about 4096.
    return share * share * BeeperVoice::kFullLevel * 32767.0;
}

}  // namespace

BeeperVoice::BeeperVoice(int sampleRate, int volume, bool muted)
    : sampleRate_(sampleRate),
      smoothing_(1.0 - std::exp(-2.0 * std::numbers::pi * kSpeakerCutoffHz / sampleRate)),
      level_(levelOf(volume)),
      muted_(muted) {}

void BeeperVoice::setVolume(int volume) {
    level_.store(levelOf(volume));
}

std::int16_t BeeperVoice::next(int frequency) {
    double wave = 0.0;
    if (frequency > 0) {
        wave = phase_ < 0.5 ? 1.0 : -1.0;
        phase_ += frequency / sampleRate_;
        // Keeps the phase in [0, 1), even for a pitch above the sample rate.
        phase_ -= std::floor(phase_);
    } else {
        phase_ = 0.0;
    }
    // Runs through silence and mute too, so that a tone's end decays instead of stopping dead.
    filtered_ += smoothing_ * (wave - filtered_);
    if (muted_.load(std::memory_order_relaxed)) return 0;
    return static_cast<std::int16_t>(
        std::lround(filtered_ * level_.load(std::memory_order_relaxed)));
}

BeeperStream::BeeperStream(MusicPlayer& player, BeeperVoice& voice, int sampleRate)
    : player_(player),
      voice_(voice),
      sampleRate_(sampleRate),
      nextTickAt_(tickStart(1)),
      frequency_(player.currentFrequency()) {}

std::int64_t BeeperStream::tickStart(std::int64_t tick) const {
    return (tick * sampleRate_ + cost::kMusicTicksPerSecond - 1) / cost::kMusicTicksPerSecond;
}

void BeeperStream::render(std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++sample_) {
        // A loop, because below 600 samples a second several ticks can start at one sample.
        while (sample_ >= nextTickAt_) {
            player_.tick();
            ++tick_;
            nextTickAt_ = tickStart(tick_ + 1);
            frequency_ = player_.currentFrequency();
        }
        out[i] = voice_.next(frequency_);
    }
}

}  // namespace velmo
