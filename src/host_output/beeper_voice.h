// The beeper's one voice, for the window's audio device, the WAV file and any other player: a
// band-limited square wave at the player's pitch, softened by a gentle low-pass like a small
// speaker's, at the chosen volume. It fills samples at any rate; 48 kHz is the one used.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "host_output/beeper_tone.h"

namespace velmo {

class BeeperVoice {
public:
    static constexpr int kSampleRate = 48000;
    // The speaker's corner frequency, and the level at volume 100 as a share of full scale.
    static constexpr double kSpeakerCutoffHz = 3000.0;
    static constexpr double kFullLevel = 0.5;
    // Volume 50: a steady low tone peaks at -18 dBFS with its RMS the same, a comfortable level
    // for a square wave beside other programs' sound.
    static constexpr int kDefaultVolume = 50;
    // A close fades the sound out over this long, so it ends without a click.
    static constexpr int kFadeOutMs = 5;

    // `sampleRate` must be positive.
    explicit BeeperVoice(int sampleRate = kSampleRate, int volume = kDefaultVolume,
                         bool muted = false);

    // May be called from any thread while samples are made.
    void setVolume(int volume);  // 0..100, clamped
    void setMuted(bool muted) { muted_.store(muted); }
    bool muted() const { return muted_.load(); }
    // From now on the sound fades to silence over kFadeOutMs and stays silent.
    void fadeOut() { fadingOut_.store(true); }
    // The fade has reached silence.
    bool fadedOut() const { return fadedOut_.load(); }

    // The next sample with the beeper at `frequency` Hz (0 silent). A tone keeps its phase
    // across changes of pitch and starts a fresh cycle after silence. Computed afresh, sample by
    // sample: the measure that fill() is held to.
    std::int16_t next(int frequency);
    // The next `count` samples at one frequency, the same as `count` calls of next(): a tone's
    // wave comes from the voice's cache, and silence ends in exact zeros written at once. The
    // volume and muting are read once a call.
    void fill(int frequency, std::int16_t* out, std::size_t count);

private:
    double gain();
    void fillSilence(double gain, std::int16_t* out, std::size_t count);
    void fillTone(int frequency, double gain, std::int16_t* out, std::size_t count);

    double sampleRate_;
    double smoothing_;
    std::atomic<double> level_;
    std::atomic<bool> muted_;
    std::atomic<bool> fadingOut_{false};
    std::atomic<bool> fadedOut_{false};
    double fadeStep_;
    double fade_ = 1.0;
    double phase_ = 0.0;
    double filtered_ = 0.0;
    ToneCache tones_;
};

}  // namespace velmo
