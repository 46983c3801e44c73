// The beeper played from a recording as it grows: the ticks the music player sounded on the
// program clock, as a headless run records them, made into samples by the window's voice as they
// come, for a host whose audio cannot tick the player itself (the web page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host_output/beeper_recording.h"
#include "host_output/beeper_voice.h"

namespace velmo {

class RecordedBeeperFeed {
public:
    using SampleSink = std::function<void(const std::int16_t* samples, std::size_t count)>;

    explicit RecordedBeeperFeed(int volume) : volume_(volume) {}

    // 0..100, from the next sample on.
    void setVolume(int volume);

    // Where the player's ticks are recorded.
    BeeperRecording& recording() { return recording_; }

    // Turns the ticks recorded since the last call into samples at `sampleRate` for `sink`: tick
    // t covers the samples from ceil(t × rate / 600), as on the audio device. Without a rate (0,
    // the host has no sound yet) they are dropped, so the sound starts with the present; a new
    // rate starts the count afresh.
    void deliver(int sampleRate, bool muted, const SampleSink& sink);

private:
    BeeperRecording recording_;
    int volume_;
    int rate_ = 0;
    std::unique_ptr<BeeperVoice> voice_;
    std::int64_t tick_ = 0;
    std::int64_t sample_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace velmo
