// What the beeper sounds, handed from the game to the audio device. The music player is ticked
// by the program clock, as in a headless run, so the game's waits for the music and all its
// timing are the headless run's; each tick's pitch goes into this feed as program time passes
// it, and the device plays the feed a little behind, through the beeper's voice. So the device
// plays exactly what a headless run writes to its WAV file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "host_output/beeper_voice.h"

namespace velmo {

class BeeperFeed {
public:
    // The ticks kept at most: a device that stops taking them (gone, or held up) does not make
    // the feed grow, and afterwards plays the present, not the past.
    static constexpr std::int64_t kMostTicks = 600;

    // `sampleRate` and `bufferSamples` are the device's own. The feed is played this far behind
    // the game: one buffer of the device and the few milliseconds by which the game's pace runs
    // ahead of real time before it sleeps.
    BeeperFeed(int sampleRate, int bufferSamples);

    // Game thread: the next `ticks` ticks sounded `frequency` (0 silent).
    void append(int frequency, std::int64_t ticks);

    // Audio thread: the next `count` samples. Ticks are taken at the device's sample clock, 600
    // a second; when the feed runs dry it is silent until it holds its delay again.
    void render(BeeperVoice& voice, std::int16_t* out, std::size_t count);

    std::int64_t delayTicks() const { return delayTicks_; }

private:
    struct Run {
        int frequency;
        std::int64_t ticks;
    };
    std::int64_t tickStart(std::int64_t tick) const;
    int takeTick();

    std::int64_t sampleRate_;
    std::int64_t delayTicks_;

    std::mutex mutex_;
    std::deque<Run> runs_;
    std::int64_t queuedTicks_ = 0;

    // The audio thread's own.
    bool filling_ = true;
    std::int64_t sample_ = 0;
    std::int64_t tick_ = 0;
    std::int64_t nextTickAt_ = 0;
    int frequency_ = 0;
};

}  // namespace velmo
