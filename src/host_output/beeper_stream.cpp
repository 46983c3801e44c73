// The player ticked by the samples made, tick by tick in step with a headless run.
#include "host_output/beeper_stream.h"

#include <algorithm>

#include "platform/time_costs.h"

namespace velmo {

// Fills audio buffers of whatever size is asked while keeping the player on the sample clock. Each
// pass first ticks the player up to the current sample, then fills at one pitch as far as the next
// tick or the buffer's end. Position and pitch persist between calls, so a tick may span two
// buffers.
BeeperStream::BeeperStream(MusicPlayer& player, BeeperVoice& voice, int sampleRate)
    : player_(player),
      voice_(voice),
      sampleRate_(sampleRate),
      nextTickAt_(tickStart(1)),
      frequency_(player.currentFrequency()) {}

std::int64_t BeeperStream::tickStart(std::int64_t tick) const {
    return (tick * sampleRate_ + cost::kMusicTicksPerSecond - 1) / cost::kMusicTicksPerSecond;
}

void BeeperStream::render(std::int16_t* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // A loop, because below 600 samples a second several ticks can start at one sample.
        while (sample_ >= nextTickAt_) {
            player_.tick();
            ++tick_;
            nextTickAt_ = tickStart(tick_ + 1);
            frequency_ = player_.currentFrequency();
        }
        const auto part = static_cast<std::size_t>(
            std::min<std::int64_t>(nextTickAt_ - sample_, static_cast<std::int64_t>(count - done)));
        voice_.fill(frequency_, out + done, part);
        done += part;
        sample_ += static_cast<std::int64_t>(part);
    }
}

}  // namespace velmo
