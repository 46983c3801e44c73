// The page's sound at a frame: a second of a melody's ticks made into samples by the feed, each
// run of one pitch at once, beside the same ticks made sample by sample through the voice.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host_output/beeper_recording.h"
#include "host_output/beeper_voice.h"
#include "realtime/beeper_feed.h"

namespace velmo {
namespace {

constexpr int kRate = BeeperVoice::kSampleRate;
constexpr int kTicks = 600;  // a second

// A tune played again and again: notes of a few ticks, their pitches changing, and rests.
void recordSecond(BeeperRecording& recording) {
    constexpr int kPitches[] = {392, 349, 330, 0, 523, 659, 784, 1047, 0, 131};
    for (int tick = 0; tick < kTicks; tick += 6) recording.append(kPitches[tick / 6 % 10], 6);
}

void BM_BeeperFeedSecondAtOnce(benchmark::State& state) {
    BeeperFeed feed(BeeperVoice::kDefaultVolume);
    std::size_t samples = 0;
    for (auto _ : state) {
        recordSecond(feed.recording());
        feed.deliver(kRate, false, [&samples](const std::int16_t* out, std::size_t count) {
            benchmark::DoNotOptimize(out);
            samples += count;
        });
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
}
BENCHMARK(BM_BeeperFeedSecondAtOnce);

void BM_BeeperFeedSecondSampleBySample(benchmark::State& state) {
    BeeperVoice voice(kRate, BeeperVoice::kDefaultVolume, false);
    std::vector<std::int16_t> out;
    std::int64_t tick = 0;
    std::int64_t sample = 0;
    std::size_t samples = 0;
    for (auto _ : state) {
        BeeperRecording recording;
        recordSecond(recording);
        out.clear();
        for (const BeeperRecording::Run& run : recording.runs()) {
            tick += run.ticks;
            for (const std::int64_t end = (tick * kRate + 599) / 600; sample < end; ++sample)
                out.push_back(voice.next(run.frequency));
        }
        benchmark::DoNotOptimize(out.data());
        samples += out.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
}
BENCHMARK(BM_BeeperFeedSecondSampleBySample);

}  // namespace
}  // namespace velmo
