// The feed of ticks from the game's player to the audio device, with its delay.
#include "window/beeper_feed.h"

#include <algorithm>

#include "platform/time_costs.h"
#include "realtime/real_time_pacer.h"

namespace velmo {

BeeperFeed::BeeperFeed(int sampleRate, int bufferSamples)
    : sampleRate_(sampleRate),
      delayTicks_(
          (static_cast<std::int64_t>(bufferSamples) * cost::kMusicTicksPerSecond + sampleRate - 1) /
              sampleRate +
          2 * RealTimePacer::kSleepStep * cost::kMusicTicksPerSecond / 1'000'000'000 + 1) {}

void BeeperFeed::append(int frequency, std::int64_t ticks) {
    if (ticks <= 0) return;
    std::lock_guard lock(mutex_);
    if (!runs_.empty() && runs_.back().frequency == frequency) {
        runs_.back().ticks += ticks;
    } else {
        runs_.push_back({frequency, ticks});
    }
    queuedTicks_ += ticks;
    // Too far behind: the oldest ticks go.
    while (queuedTicks_ > kMostTicks) {
        const std::int64_t drop = std::min(runs_.front().ticks, queuedTicks_ - kMostTicks);
        runs_.front().ticks -= drop;
        queuedTicks_ -= drop;
        if (runs_.front().ticks == 0) runs_.pop_front();
    }
}

std::int64_t BeeperFeed::tickStart(std::int64_t tick) const {
    return (tick * sampleRate_ + cost::kMusicTicksPerSecond - 1) / cost::kMusicTicksPerSecond;
}

// The pitch of the device's next tick: the feed's oldest, or silence while the feed fills up to
// its delay (at the start, and whenever it ran dry).
int BeeperFeed::takeTick() {
    std::lock_guard lock(mutex_);
    if (filling_ && queuedTicks_ < delayTicks_) return 0;
    filling_ = false;
    if (queuedTicks_ == 0) {
        filling_ = true;
        return 0;
    }
    Run& oldest = runs_.front();
    const int frequency = oldest.frequency;
    --queuedTicks_;
    if (--oldest.ticks == 0) runs_.pop_front();
    return frequency;
}

void BeeperFeed::render(BeeperVoice& voice, std::int16_t* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (sample_ >= nextTickAt_) {
            frequency_ = takeTick();
            ++tick_;
            nextTickAt_ = tickStart(tick_);
        }
        const auto part = static_cast<std::size_t>(
            std::min<std::int64_t>(nextTickAt_ - sample_, static_cast<std::int64_t>(count - done)));
        voice.fill(frequency_, out + done, part);
        done += part;
        sample_ += static_cast<std::int64_t>(part);
    }
}

}  // namespace velmo
