// The feed from the game's player to the audio side. A device asking for buffers of 256, 512 and
// 1024 samples plays exactly the samples of the headless WAV, a fixed delay behind; it fills up
// again after running dry, and does not grow without a device taking from it. A host taking what
// came at every frame gets sample for sample what the device's stream and the voice's plain
// computation make of the same music, dropped while there is no sound, silent when muted.
#include "realtime/beeper_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "host_output/beeper_recording.h"
#include "host_output/beeper_stream.h"
#include "host_output/headless_music.h"
#include "platform/time_costs.h"

namespace velmo {
namespace {

constexpr int kRate = BeeperVoice::kSampleRate;
constexpr int kVolume = 40;
constexpr const char* kBonusMusic = "MBT240L12O3GFEN0GFEN0O5CEGO6C";
// Pitches up and down, short rests and a rest of seconds, long enough for the speaker's filter
// to settle into exact silence, then a tone again.
constexpr const char* kTuneWithRests = "MBT120L8O3GFEP8GFEP1P1O5CEGO6CP4O2CP1O4A";

using Samples = std::vector<std::int16_t>;

// The game's pace and the device's, side by side: the game's program clock runs ahead of the
// device's clock by up to one sleep step of the pacer, then waits; the device asks for a buffer
// whenever its clock reaches the end of the last one.
Samples playOnDevice(int buffer, BeeperRecording& recording) {
    ProgramClock clock;
    HeadlessMusic music(clock);
    music.attachRecording(&recording);
    BeeperFeed feed(kRate, buffer, BeeperVoice::kDefaultVolume, false);
    music.setTickListener([&feed](int f, std::int64_t ticks) { feed.append(f, ticks); });
    music.player().playMusic(kBonusMusic);
    Samples heard;
    const Nanoseconds step = 4'000'000;
    const Nanoseconds end = 2'000'000'000;
    Nanoseconds deviceTime = 0;
    for (Nanoseconds gameTime = step; gameTime <= end; gameTime += step) {
        clock.advanceTo(gameTime);
        while (deviceTime + step < gameTime) {
            Samples out(static_cast<std::size_t>(buffer));
            feed.render(out.data(), out.size());
            heard.insert(heard.end(), out.begin(), out.end());
            deviceTime += static_cast<Nanoseconds>(buffer) * 1'000'000'000 / kRate;
        }
    }
    return heard;
}

std::size_t firstSound(const Samples& samples) {
    std::size_t at = 0;
    while (at < samples.size() && samples[at] == 0) ++at;
    return at;
}

TEST(BeeperFeed, TheDevicePlaysTheHeadlessSoundAFixedDelayBehindAtEveryBufferSize) {
    for (int buffer : {256, 512, 1024}) {
        BeeperRecording recording;
        const Samples heard = playOnDevice(buffer, recording);
        const Samples written = recording.render(kRate);
        ASSERT_LT(firstSound(written), written.size());
        ASSERT_GE(firstSound(heard), firstSound(written)) << buffer;
        const std::size_t delay = firstSound(heard) - firstSound(written);
        EXPECT_EQ(delay % 80, 0u) << "whole ticks";
        // The delay: at most the buffer, two of the pacer's sleep steps and a tick or two.
        EXPECT_LE(delay, static_cast<std::size_t>(2 * buffer + 2 * 4 * kRate / 1000 + 160))
            << buffer;
        ASSERT_GT(heard.size(), delay + written.size() / 2) << buffer;
        const std::size_t compared = std::min(written.size(), heard.size() - delay);
        for (std::size_t i = 0; i < compared; ++i) {
            ASSERT_EQ(heard[delay + i], written[i]) << buffer << " samples, sample " << i;
        }
    }
}

TEST(BeeperFeed, AfterRunningDryItIsSilentUntilItHoldsItsDelayAgain) {
    BeeperFeed feed(kRate, 256, BeeperVoice::kDefaultVolume, false);
    Samples out(80);  // one tick
    feed.append(440, feed.delayTicks() - 1);
    feed.render(out.data(), out.size());
    EXPECT_EQ(out, Samples(80, 0)) << "not yet filled";
    feed.append(440, 1);
    for (std::int64_t t = 0; t < feed.delayTicks(); ++t) feed.render(out.data(), out.size());
    EXPECT_NE(out, Samples(80, 0)) << "playing";
    feed.render(out.data(), out.size());
    feed.append(440, 3);  // dry before this came: it waits for the delay again
    feed.render(out.data(), out.size());
    for (std::size_t i = 40; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST(BeeperFeed, KeepsAtMostASecondForADeviceThatTakesNothing) {
    BeeperFeed feed(kRate, 256, BeeperVoice::kDefaultVolume, false);
    for (int i = 0; i < 100; ++i) feed.append(i % 2 ? 440 : 0, 100);
    // What is left to play is the last second: ticks of both pitches, 600 of them.
    Samples out(static_cast<std::size_t>(BeeperFeed::kMostTicks) * 80 + 80);
    feed.render(out.data(), out.size());
    for (std::size_t i = out.size() - 40; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

struct NoWait final : PlaybackWait {
    void waitForTick() override {}
};

// The samples up to the end of tick `tick`, at `rate`.
std::int64_t samplesThrough(std::int64_t tick, int rate) {
    return ((tick + 1) * rate + 599) / 600;
}

// A headless machine's music recorded for a host that takes it at its frames, every tick also
// kept whole.
struct FedMusic {
    FedMusic() {
        music.attachRecording(&feed.recording());
        // Every tick also kept whole, for the measure.
        music.setTickListener([this](int f, std::int64_t ticks) { allTicks.append(f, ticks); });
    }

    // Moves the program clock on to the start of `tick` and takes what the feed hands over.
    Samples playTo(std::int64_t tick, int rate, bool muted = false) {
        clock.advanceTo(cost::musicTickStart(tick));
        Samples out;
        feed.deliver(rate, muted, [&out](const std::int16_t* samples, std::size_t count) {
            out.insert(out.end(), samples, samples + count);
        });
        return out;
    }

    // Handed over in pieces of different lengths, as frames come, up to `lastTick`.
    Samples playInFrames(std::int64_t lastTick) {
        Samples all;
        for (std::int64_t tick = 1; tick <= lastTick; tick += 1 + tick % 37) {
            const Samples piece = playTo(tick, kRate);
            all.insert(all.end(), piece.begin(), piece.end());
            EXPECT_EQ(static_cast<std::int64_t>(all.size()), samplesThrough(tick, kRate));
        }
        return all;
    }

    ProgramClock clock;
    HeadlessMusic music{clock};
    BeeperFeed feed{kVolume};
    BeeperRecording allTicks;
};

TEST(BeeperFeed, AtTheHostsFramesIsSampleForSampleTheDevicesStreamOfTheSameMusic) {
    FedMusic fed;
    NoWait wait;
    MusicPlayer player(wait);
    BeeperVoice voice(kRate, kVolume, false);
    BeeperStream stream(player, voice, kRate);
    fed.music.player().playMusic(kBonusMusic);
    player.playMusic(kBonusMusic);

    const Samples fedSamples = fed.playInFrames(700);
    Samples streamed(fedSamples.size());
    stream.render(streamed.data(), streamed.size());
    EXPECT_EQ(fedSamples, streamed);
    EXPECT_GT(std::count_if(fedSamples.begin(), fedSamples.end(), [](auto s) { return s != 0; }),
              kRate / 4)
        << "a quarter of a second of it is heard";
    EXPECT_TRUE(fed.music.player().idle()) << "the music has played out";
}

// Each run of one pitch is made at once; the voice's sample-by-sample computation of the same
// ticks is the measure, bit for bit, through pitch changes, rests and settled silence.
TEST(BeeperFeed, AtTheHostsFramesIsSampleForSampleTheVoicesPlainComputation) {
    FedMusic fed;
    fed.music.player().playMusic(kTuneWithRests);
    const Samples fedSamples = fed.playInFrames(4000);
    ASSERT_TRUE(fed.music.player().idle()) << "the tune has played out";

    BeeperVoice voice(kRate, kVolume, false);
    Samples plain;
    std::set<int> pitches;
    std::int64_t tick = 0;
    for (const BeeperRecording::Run& run : fed.allTicks.runs()) {
        tick += run.ticks;
        const auto end = static_cast<std::size_t>(samplesThrough(tick - 1, kRate));
        while (plain.size() < end && plain.size() < fedSamples.size()) {
            plain.push_back(voice.next(run.frequency));
        }
        pitches.insert(run.frequency);
    }
    ASSERT_EQ(plain.size(), fedSamples.size());
    for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(fedSamples[i], plain[i]) << i;
    EXPECT_GE(pitches.size(), 8u) << "silence and several pitches";
    // A second of exact zeros inside the long rest: the filter has settled.
    const auto zeros = std::search_n(fedSamples.begin(), fedSamples.end(), kRate, std::int16_t{0});
    EXPECT_NE(zeros, fedSamples.end());
    EXPECT_NE(std::find_if(zeros, fedSamples.end(), [](auto s) { return s != 0; }),
              fedSamples.end())
        << "a tone after the settled silence";
}

TEST(BeeperFeed, AtTheHostsFramesDropsWhatCameBeforeThereWasSoundAndIsSilentWhenMuted) {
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
