// What the beeper sounded, tick by tick, kept as runs of one frequency, and its rendering into
// mono 16-bit samples: a square wave for a tone, silence for 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmo {

class BeeperRecording {
public:
    // A quarter of full scale: loud enough to hear, far from clipping.
    static constexpr std::int16_t kAmplitude = 8192;

    struct Run {
        int frequency = 0;  // Hz, 0 silent
        std::int64_t ticks = 0;

        friend bool operator==(const Run&, const Run&) = default;
    };

    using SampleSink = std::function<void(const std::int16_t* samples, std::size_t count)>;

    // The next `ticks` ticks sounded `frequency` (0 silent; negative counts as silent).
    void append(int frequency, std::int64_t ticks = 1);

    const std::vector<Run>& runs() const { return runs_; }
    std::int64_t tickCount() const { return ticks_; }

    // The number of samples the whole recording takes at `sampleRate`.
    std::size_t sampleCount(int sampleRate) const;

    // Streams the samples to `sink` in blocks and returns how many there were. Tick t covers the
    // samples from ceil(t × rate / 600); a tone keeps its phase from one tick to the next and
    // across changes of pitch, and starts a fresh cycle after silence. A rate that is not
    // positive is refused with std::invalid_argument.
    std::size_t renderTo(const SampleSink& sink, int sampleRate) const;

    // All samples at once, for short recordings.
    std::vector<std::int16_t> render(int sampleRate) const;

private:
    std::vector<Run> runs_;
    std::int64_t ticks_ = 0;
};

}  // namespace velmo
