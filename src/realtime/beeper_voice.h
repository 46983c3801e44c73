// The beeper as the window plays it: a square wave at the player's pitch, softened by a gentle
// low-pass like a small speaker's, at the chosen volume; and the music player ticked on the
// sample clock, 600 ticks a second, as the audio device asks for samples.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/music_player.h"

namespace velmo {

class BeeperVoice {
public:
    // The speaker's corner frequency, and the level at volume 100 as a share of full scale.
    static constexpr double kSpeakerCutoffHz = 3000.0;
    static constexpr double kFullLevel = 0.5;

    // `sampleRate` must be positive.
    BeeperVoice(int sampleRate, int volume, bool muted);

    // May be called from any thread while samples are made.
    void setVolume(int volume);  // 0..100, clamped
    void setMuted(bool muted) { muted_.store(muted); }
    bool muted() const { return muted_.load(); }

    // The next sample with the beeper at `frequency` Hz (0 silent). A tone keeps its phase
    // across changes of pitch and starts a fresh cycle after silence.
    std::int16_t next(int frequency);

private:
    double sampleRate_;
    double smoothing_;
    std::atomic<double> level_;
    std::atomic<bool> muted_;
    double phase_ = 0.0;
    double filtered_ = 0.0;
};

// Plays the music player on the sample clock: tick t starts at sample ceil(t × rate / 600), and
// the player is ticked once at the start of every tick after the first.
class BeeperStream {
public:
    BeeperStream(MusicPlayer& player, BeeperVoice& voice, int sampleRate);

    // Audio thread.
    void render(std::int16_t* out, std::size_t count);
    std::int64_t ticks() const { return tick_; }

private:
    std::int64_t tickStart(std::int64_t tick) const;

    MusicPlayer& player_;
    BeeperVoice& voice_;
    std::int64_t sampleRate_;
    std::int64_t sample_ = 0;
    std::int64_t tick_ = 0;
    std::int64_t nextTickAt_;
    int frequency_;
};

}  // namespace velmo
