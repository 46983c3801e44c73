// Recording the beeper tick by tick and rendering it through the beeper's voice.
#include "host_output/beeper_recording.h"

#include <stdexcept>

#include "platform/time_costs.h"

namespace velmo {
namespace {

// Sound is stored as runs of one pitch and becomes samples only when asked. Rendering walks the
// runs in order through a single voice, whose output is gathered into blocks for the sink; the
// all-at-once form is the streaming form with a sink that appends to a vector. Tick edges come
// from the running tick total, so rounding does not build up.
constexpr std::size_t kBlockSamples = 4096;

// The first sample of tick `tick` at `sampleRate`.
std::int64_t firstSampleOf(std::int64_t tick, int sampleRate) {
    // Rounds up. At 44100 Hz and 600 ticks a second a tick is 73.5 samples, so ticks 1, 2 and 3
    // start at samples 74, 147 and 221.
    return (tick * sampleRate + cost::kMusicTicksPerSecond - 1) / cost::kMusicTicksPerSecond;
}

// Collects samples into blocks for the sink.
class BlockWriter {
public:
    explicit BlockWriter(const BeeperRecording::SampleSink& sink) : sink_(sink) {
        block_.reserve(kBlockSamples);
    }

    void put(std::int16_t sample) {
        block_.push_back(sample);
        if (block_.size() == kBlockSamples) flush();
    }

    void flush() {
        // An empty block is not passed on, so a total that is an exact multiple of the block size
        // brings no extra sink call.
        if (!block_.empty()) sink_(block_.data(), block_.size());
        written_ += block_.size();
        block_.clear();
    }

    std::size_t written() const { return written_; }

private:
    const BeeperRecording::SampleSink& sink_;
    std::vector<std::int16_t> block_;
    std::size_t written_ = 0;
};

}  // namespace

void BeeperRecording::append(int frequency, std::int64_t ticks) {
    if (ticks <= 0) return;
    if (frequency < 0) frequency = 0;
    ticks_ += ticks;
    // Repeating the last pitch lengthens its run: 440 for 1 tick, then 440 for 2, leaves one run
    // of 3.
    if (!runs_.empty() && runs_.back().frequency == frequency) {
        runs_.back().ticks += ticks;
        return;
    }
    runs_.push_back({frequency, ticks});
}

std::vector<BeeperRecording::Run> BeeperRecording::takeRuns() {
    std::vector<Run> taken;
    taken.swap(runs_);
    return taken;
}

std::size_t BeeperRecording::sampleCount(int sampleRate) const {
    if (sampleRate <= 0) throw std::invalid_argument("sample rate must be positive");
    return static_cast<std::size_t>(firstSampleOf(ticks_, sampleRate));
}

std::size_t BeeperRecording::renderTo(const SampleSink& sink, int sampleRate, int volume) const {
    if (sampleRate <= 0) throw std::invalid_argument("sample rate must be positive");
    BlockWriter writer(sink);
    // One voice serves all runs, so its phase and filter state carry over from run to run.
    BeeperVoice voice(sampleRate, volume);
    std::int64_t tick = 0;
    std::int64_t sample = 0;
    for (const Run& run : runs_) {
        tick += run.ticks;
        const std::int64_t end = firstSampleOf(tick, sampleRate);
        for (; sample < end; ++sample) writer.put(voice.next(run.frequency));
    }
    writer.flush();
    return writer.written();
}

std::vector<std::int16_t> BeeperRecording::render(int sampleRate, int volume) const {
    std::vector<std::int16_t> samples;
    samples.reserve(sampleCount(sampleRate));
    renderTo([&](const std::int16_t* block,
                 std::size_t count) { samples.insert(samples.end(), block, block + count); },
             sampleRate, volume);
    return samples;
}

}  // namespace velmo
