// The feed of ticks from the game's player to the audio side, and their samples.
#include "realtime/beeper_feed.h"

#include <algorithm>

#include "platform/time_costs.h"
#include "realtime/real_time_pacer.h"

namespace velmo {
namespace {

// One buffer, two of the pacer's sleep steps, and a tick for the rounding.
std::int64_t deviceDelay(int sampleRate, int bufferSamples) {
    // Rounded up to whole ticks: 512 samples at 48,000 a second are 6.4 ticks, counted as 7.
    const std::int64_t buffer =
        (static_cast<std::int64_t>(bufferSamples) * cost::kMusicTicksPerSecond + sampleRate - 1) /
        sampleRate;
    return buffer + 2 * RealTimePacer::kSleepStep * cost::kMusicTicksPerSecond / 1'000'000'000 + 1;
}

}  // namespace

// No voice is made here and sampleRate_ stays 0, so the first deliver() with a positive rate goes
// through useRate().
BeeperFeed::BeeperFeed(int volume, bool muted) : volume_(volume), muted_(muted) {}

BeeperFeed::BeeperFeed(int sampleRate, int bufferSamples, int volume, bool muted)
    : volume_(volume), muted_(muted), delayTicks_(deviceDelay(sampleRate, bufferSamples)) {
    useRate(sampleRate, muted);
}

// The sample and tick counts belong to one rate, so they restart together with the new voice. With
// nextTickAt_ at 0, render() takes a tick before its first sample.
void BeeperFeed::useRate(int sampleRate, bool muted) {
    sampleRate_ = sampleRate;
    muted_ = muted;
    voice_ = std::make_unique<BeeperVoice>(sampleRate, volume_, muted);
    tick_ = 0;
    sample_ = 0;
    nextTickAt_ = 0;
}

void BeeperFeed::setVolume(int volume) {
    // Kept here as well, so that a voice made later by useRate() starts at this volume.
    volume_ = volume;
    if (voice_) voice_->setVolume(volume);
}

void BeeperFeed::setMuted(bool muted) {
    muted_ = muted;
    if (voice_) voice_->setMuted(muted);
}

void BeeperFeed::fadeOut() {
    if (voice_) voice_->fadeOut();
}

bool BeeperFeed::fadedOut() const {
    // Without a voice nothing can sound, which counts as faded out.
    return !voice_ || voice_->fadedOut();
}

void BeeperFeed::append(int frequency, std::int64_t ticks) {
    if (ticks <= 0) return;
    frequency = std::max(frequency, 0);
    // The lock covers runs_ and queuedTicks_, which takeTick() changes on the device's thread.
    // queuedTicks_ stays the sum of the ticks in all runs.
    std::lock_guard lock(mutex_);
    if (!runs_.empty() && runs_.back().frequency == frequency) {
        runs_.back().ticks += ticks;
    } else {
        runs_.push_back({frequency, ticks});
    }
    queuedTicks_ += ticks;
    // Too far behind: the oldest ticks go.
    while (queuedTicks_ > kMostTicks) {
        // With 620 ticks queued, 20 must go: a front run of 15 is removed whole, then 5 are cut
        // from the next.
        const std::int64_t drop = std::min(runs_.front().ticks, queuedTicks_ - kMostTicks);
        runs_.front().ticks -= drop;
        queuedTicks_ -= drop;
        if (runs_.front().ticks == 0) runs_.pop_front();
    }
}

std::int64_t BeeperFeed::tickStart(std::int64_t tick) const {
    // Computed from the total count, so rounding does not add up: at 44,100 a second a tick is
    // 73.5 samples, and ticks 0 to 3 start at 0, 74, 147 and 221.
    return (tick * sampleRate_ + cost::kMusicTicksPerSecond - 1) / cost::kMusicTicksPerSecond;
}

// The pitch of the device's next tick: the feed's oldest, or silence while the feed fills up to
// its delay (at the start, and whenever it ran dry).
int BeeperFeed::takeTick() {
    std::lock_guard lock(mutex_);
    // A silent tick passes on the device's clock without using up the queue, which lets the feed
    // build up its delay.
    if (filling_ && queuedTicks_ < delayTicks_) return 0;
    filling_ = false;
    if (queuedTicks_ == 0) {
        filling_ = true;
        return 0;
    }
    Run& oldest = runs_.front();
    // Copied first, because pop_front() below can destroy the run that oldest refers to.
    const int frequency = oldest.frequency;
    --queuedTicks_;
    if (--oldest.ticks == 0) runs_.pop_front();
    return frequency;
}

void BeeperFeed::render(std::int16_t* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // Ticks and buffers need not line up, so the pitch and position last between calls. At
        // 44,100 a second a first buffer of 512 samples ends 71 samples into its seventh tick, and
        // the next call begins with the remaining 3.
        if (sample_ >= nextTickAt_) {
            frequency_ = takeTick();
            ++tick_;
            nextTickAt_ = tickStart(tick_);
        }
        const auto part = static_cast<std::size_t>(
            std::min<std::int64_t>(nextTickAt_ - sample_, static_cast<std::int64_t>(count - done)));
        voice_->fill(frequency_, out + done, part);
        done += part;
        sample_ += static_cast<std::int64_t>(part);
    }
}

void BeeperFeed::deliver(int sampleRate, bool muted, const SampleSink& sink) {
    // Taken before the rate is looked at, so that without a rate the recorded ticks are dropped
    // rather than kept for later.
    const std::vector<BeeperRecording::Run> runs = recording_.takeRuns();
    if (sampleRate <= 0) return;
    if (sampleRate != sampleRate_) useRate(sampleRate, muted);
    setMuted(muted);
    samples_.clear();
    for (const BeeperRecording::Run& run : runs) {
        tick_ += run.ticks;
        const std::int64_t end = tickStart(tick_);
        const std::size_t from = samples_.size();
        // resize() may move the samples, so the pointer for fill() is formed afterwards from the
        // offset.
        samples_.resize(from + static_cast<std::size_t>(end - sample_));
        voice_->fill(run.frequency, samples_.data() + from, samples_.size() - from);
        sample_ = end;
    }
    if (!samples_.empty()) sink(samples_.data(), samples_.size());
}

}  // namespace velmo
