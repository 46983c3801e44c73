// The beeper played from a growing recording: sample for sample what the audio device's stream
// makes of the same music, dropped while there is no sound, silent when muted.
#include "realtime/beeper_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host_output/beeper_stream.h"
#include "host_output/headless_music.h"
#include "platform/time_costs.h"

namespace velmo {
namespace {

constexpr int kRate = 48000;
constexpr int kVolume = 40;
constexpr const char* kBonusMusic = "MBT240L12O3GFEN0GFEN0";

struct NoWait final : PlaybackWait {
    void waitForTick() override {}
};

// The samples up to the end of tick `tick`, at `rate`.
std::int64_t samplesThrough(std::int64_t tick, int rate) {
    return ((tick + 1) * rate + 599) / 600;
}

// A headless machine's music with its ticks recorded for the feed.
struct FedMusic {
    FedMusic() { music.attachRecording(&feed.recording()); }

    // Moves the program clock on to the start of `tick` and takes what the feed hands over.
    std::vector<std::int16_t> playTo(std::int64_t tick, int rate, bool muted = false) {
        clock.advanceTo(cost::musicTickStart(tick));
        std::vector<std::int16_t> out;
        feed.deliver(rate, muted, [&out](const std::int16_t* samples, std::size_t count) {
            out.insert(out.end(), samples, samples + count);
        });
        return out;
    }

    ProgramClock clock;
    HeadlessMusic music{clock};
    RecordedBeeperFeed feed{kVolume};
};

TEST(RecordedBeeperFeed, IsSampleForSampleTheDevicesStreamOfTheSameMusic) {
    FedMusic fed;
    NoWait wait;
    MusicPlayer player(wait);
    BeeperVoice voice(kRate, kVolume, false);
    BeeperStream stream(player, voice, kRate);
    fed.music.player().playMusic(kBonusMusic);
    player.playMusic(kBonusMusic);

    std::vector<std::int16_t> fedSamples;
    // Handed over in pieces of different lengths, as frames come.
    for (const std::int64_t tick : {1, 7, 8, 30, 100, 101, 260, 400}) {
        const auto piece = fed.playTo(tick, kRate);
        fedSamples.insert(fedSamples.end(), piece.begin(), piece.end());
        ASSERT_EQ(static_cast<std::int64_t>(fedSamples.size()), samplesThrough(tick, kRate));
    }
    std::vector<std::int16_t> streamed(fedSamples.size());
    stream.render(streamed.data(), streamed.size());
    EXPECT_EQ(fedSamples, streamed);
    EXPECT_GT(std::count_if(fedSamples.begin(), fedSamples.end(), [](auto s) { return s != 0; }),
              kRate / 4)
        << "a quarter of a second of it is heard";
    EXPECT_TRUE(fed.music.player().idle()) << "the music has played out";
}

TEST(RecordedBeeperFeed, DropsWhatCameBeforeThereWasSoundAndIsSilentWhenMuted) {
    FedMusic fed;
    fed.music.player().playMusic(kBonusMusic);
    EXPECT_TRUE(fed.playTo(50, 0).empty());
    // The first ticks with sound start its count: tick 51 onwards.
    const auto first = fed.playTo(60, kRate);
    EXPECT_EQ(static_cast<std::int64_t>(first.size()), samplesThrough(9, kRate));
    const auto muted = fed.playTo(120, kRate, true);
    EXPECT_EQ(static_cast<std::int64_t>(muted.size()),
              samplesThrough(69, kRate) - samplesThrough(9, kRate));
    for (std::int16_t sample : muted) ASSERT_EQ(sample, 0);
}

}  // namespace
}  // namespace velmo
