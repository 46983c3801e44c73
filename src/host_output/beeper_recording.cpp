// Recording the beeper tick by tick and rendering it through the beeper's voice.
#include "host_output/beeper_recording.h"

#include <algorithm>
#include <stdexcept>

#include "platform/time_costs.h"

namespace velmo {
namespace {

constexpr std::size_t kBlockSamples = 4096;

// The first sample of tick `tick` at `sampleRate`.
std::int64_t firstSampleOf(std::int64_t tick, int sampleRate) {
    // Adding one less than the divisor rounds up. At 44100 Hz and 600 ticks a second a tick lasts
    // 73.5 samples, so ticks 1, 2 and 3 start at samples 74, 147 and 221.
    return (tick * sampleRate + cost::kMusicTicksPerSecond - 1) / cost::kMusicTicksPerSecond;
}

// Collects samples into blocks for the sink, the voice filling each block in place.
class BlockWriter {
public:
    // Only a reference to the sink is kept, so it must outlive the writer.
    explicit BlockWriter(const BeeperRecording::SampleSink& sink)
        : sink_(sink), block_(kBlockSamples) {}

    // The next `count` samples at `frequency`, from `voice`.
    void put(BeeperVoice& voice, int frequency, std::int64_t count) {
        // A full block is flushed at once, so there is room for at least one sample on each pass.
        // From an empty block, 5000 samples send 4096 and leave 904 waiting.
        while (count > 0) {
            const auto part = static_cast<std::size_t>(
                std::min<std::int64_t>(count, static_cast<std::int64_t>(kBlockSamples - used_)));
            voice.fill(frequency, block_.data() + used_, part);
            used_ += part;
            count -= static_cast<std::int64_t>(part);
            if (used_ == kBlockSamples) flush();
        }
    }

    void flush() {
        // The block is reused afterwards, so a sink must copy what it wants to keep.
        if (used_ > 0) sink_(block_.data(), used_);
        written_ += used_;
        used_ = 0;
    }

    std::size_t written() const { return written_; }

private:
    const BeeperRecording::SampleSink& sink_;
    std::vector<std::int16_t> block_;
    std::size_t used_ = 0;
    std::size_t written_ = 0;
};

}  // namespace

void BeeperRecording::append(int frequency, std::int64_t ticks) {
    if (ticks <= 0) return;
    // Done before the comparison below, so a negative frequency joins a silent run.
    if (frequency < 0) frequency = 0;
    ticks_ += ticks;
    // Neighbouring runs therefore differ in frequency. After takeRuns the list is empty, and a
    // tone that goes on starts a new run.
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
    // One voice serves the whole recording, so its state carries over from run to run.
    BeeperVoice voice(sampleRate, volume);
    std::int64_t tick = 0;
    std::int64_t sample = 0;
    for (const Run& run : runs_) {
        tick += run.ticks;
        // The end comes from the total of ticks, not from a rounded length per run, so rounding
        // never adds up: two one-tick runs at 44100 Hz get 74 and 73 samples.
        const std::int64_t end = firstSampleOf(tick, sampleRate);
        writer.put(voice, run.frequency, end - sample);
        sample = std::max(sample, end);
    }
    // The last block is rarely full and would be lost without this.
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
