// What the beeper sounds, handed from the game to the audio side. The music player is ticked by
// the program clock, as in a headless run, so the game's waits for the music and all its timing
// are the headless run's; each tick's pitch goes into the feed as program time passes it, and
// the audio side makes samples of it through the beeper's voice, tick t covering the samples from
// ceil(t × rate / 600), so it plays exactly what a headless run writes to its WAV file. Two
// audio sides take from it: a device that asks for buffers on its own clock (the window), played
// a little behind the game, and a host that takes what was recorded at every frame (the web page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "host_output/beeper_recording.h"
#include "host_output/beeper_voice.h"

namespace velmo {

class BeeperFeed {
public:
    using SampleSink = std::function<void(const std::int16_t* samples, std::size_t count)>;

    // The ticks kept at most: an audio side that stops taking them (gone, or held up) does not
    // make the feed grow, and afterwards plays the present, not the past.
    static constexpr std::int64_t kMostTicks = 600;

    // For a host that takes the ticks as they come (deliver); its voice is made at the rate the
    // host gives. Used from one thread.
    explicit BeeperFeed(int volume, bool muted = false);
    // For an audio device at `sampleRate` with buffers of `bufferSamples` (render), played this
    // far behind the game: one buffer of the device and the few milliseconds by which the game's
    // pace runs ahead of real time before it sleeps.
    BeeperFeed(int sampleRate, int bufferSamples, int volume, bool muted);

    // Any thread, from the next samples made on.
    void setVolume(int volume);  // 0..100
    void setMuted(bool muted);
    // The sound fades to silence and stays silent; fadedOut() once it is.
    void fadeOut();
    bool fadedOut() const;

    // Game thread: the next `ticks` ticks sounded `frequency` (0 silent; negative counts as
    // silent).
    void append(int frequency, std::int64_t ticks);

    // The device's thread: the next `count` samples. Ticks are taken at the device's sample
    // clock, 600 a second; when the feed runs dry it is silent until it holds its delay again.
    void render(std::int16_t* out, std::size_t count);
    std::int64_t delayTicks() const { return delayTicks_; }

    // For a host whose game and sound share one thread (the web page): the music records its
    // ticks here, and deliver() takes them.
    BeeperRecording& recording() { return recording_; }
    // The host's frame: every tick recorded since the last call, as samples at `sampleRate`,
    // handed to `sink` in one block, each run of one pitch made at once. Without a rate (0, the
    // host has no sound yet) they are dropped, so the sound starts with the present; a new rate
    // starts the count afresh.
    void deliver(int sampleRate, bool muted, const SampleSink& sink);

private:
    struct Run {
        int frequency;
        std::int64_t ticks;
    };
    std::int64_t tickStart(std::int64_t tick) const;
    int takeTick();
    void useRate(int sampleRate, bool muted);

    int volume_;
    bool muted_;
    std::int64_t sampleRate_ = 0;
    std::int64_t delayTicks_ = 0;
    std::unique_ptr<BeeperVoice> voice_;

    std::mutex mutex_;
    std::deque<Run> runs_;
    std::int64_t queuedTicks_ = 0;

    // The audio side's own.
    bool filling_ = true;
    std::int64_t sample_ = 0;
    std::int64_t tick_ = 0;
    std::int64_t nextTickAt_ = 0;
    int frequency_ = 0;
    BeeperRecording recording_;
    std::vector<std::int16_t> samples_;
};

}  // namespace velmo
