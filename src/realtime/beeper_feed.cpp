// Samples of the beeper's recorded ticks, through the window's voice.
#include "realtime/beeper_feed.h"

#include "platform/time_costs.h"

namespace velmo {

// Turns runs of recorded ticks into samples; the tick and sample totals run on between calls, so
// rounding does not add up.
void RecordedBeeperFeed::setVolume(int volume) {
    volume_ = volume;
    if (voice_) voice_->setVolume(volume);
}

void RecordedBeeperFeed::deliver(int sampleRate, bool muted, const SampleSink& sink) {
    // Taken before the rate is checked, so that ticks without a rate are discarded rather than
    // played late.
    const std::vector<BeeperRecording::Run> runs = recording_.takeRuns();
    if (sampleRate <= 0) return;
    if (sampleRate != rate_) {
        rate_ = sampleRate;
        voice_ = std::make_unique<BeeperVoice>(sampleRate, volume_, muted);
        tick_ = 0;
        sample_ = 0;
    }
    voice_->setMuted(muted);
    samples_.clear();
    for (const BeeperRecording::Run& run : runs) {
        tick_ += run.ticks;
        // At 44,100 Hz tick 1 ends at sample 74 and tick 2 at 147.
        const std::int64_t end =
            (tick_ * rate_ + cost::kMusicTicksPerSecond - 1) / cost::kMusicTicksPerSecond;
        for (; sample_ < end; ++sample_) samples_.push_back(voice_->next(run.frequency));
    }
    if (!samples_.empty()) sink(samples_.data(), samples_.size());
}

}  // namespace velmo
