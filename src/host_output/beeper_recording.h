// What the beeper sounded, tick by tick, kept as runs of one frequency, and its rendering into
// mono 16-bit samples by the beeper's voice, as the window's audio device plays it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host_output/beeper_voice.h"

namespace velmo {

class BeeperRecording {
public:
    struct Run {
        int frequency = 0;  // Hz, 0 silent
        std::int64_t ticks = 0;

        friend bool operator==(const Run&, const Run&) = default;
    };

    using SampleSink = std::function<void(const std::int16_t* samples, std::size_t count)>;

    // The next `ticks` ticks sounded `frequency` (0 silent; negative counts as silent).
    void append(int frequency, std::int64_t ticks = 1);

    const std::vector<Run>& runs() const { return runs_; }
    // The runs recorded since the last take, handed over and forgotten, for a player that sounds
    // them as they come; the tick count goes on.
    std::vector<Run> takeRuns();
    std::int64_t tickCount() const { return ticks_; }

    // The number of samples the whole recording takes at `sampleRate`.
    std::size_t sampleCount(int sampleRate) const;

    // Streams the samples to `sink` in blocks and returns how many there were. Tick t covers the
    // samples from ceil(t × rate / 600); the voice plays at `volume` (0..100). A rate that is not
    // positive is refused with std::invalid_argument.
    std::size_t renderTo(const SampleSink& sink, int sampleRate,
                         int volume = BeeperVoice::kDefaultVolume) const;

    // All samples at once, for short recordings.
    std::vector<std::int16_t> render(int sampleRate,
                                     int volume = BeeperVoice::kDefaultVolume) const;

private:
    std::vector<Run> runs_;
    std::int64_t ticks_ = 0;
};

}  // namespace velmo
