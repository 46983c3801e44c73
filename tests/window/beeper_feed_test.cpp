// The feed from the game's player to the audio device: at buffers of 256, 512 and 1024 samples
// the device plays exactly the samples of the headless WAV, a fixed delay behind; it fills up
// again after running dry, and does not grow without a device taking from it.
#include "window/beeper_feed.h"

#include <gtest/gtest.h>

#include <vector>

#include "host_output/beeper_recording.h"
#include "host_output/headless_music.h"
#include "platform/time_costs.h"

namespace velmo {
namespace {

constexpr int kRate = BeeperVoice::kSampleRate;
constexpr const char* kBonusMusic = "MBT240L12O3GFEN0GFEN0O5CEGO6C";

// The game's pace and the device's, side by side: the game's program clock runs ahead of the
// device's clock by up to one sleep step of the pacer, then waits; the device asks for a buffer
// whenever its clock reaches the end of the last one.
std::vector<std::int16_t> playOnDevice(int buffer, BeeperRecording& recording) {
    ProgramClock clock;
    HeadlessMusic music(clock);
    music.attachRecording(&recording);
    BeeperFeed feed(kRate, buffer);
    music.setTickListener([&feed](int f, std::int64_t ticks) { feed.append(f, ticks); });
    music.player().playMusic(kBonusMusic);
    BeeperVoice voice;
    std::vector<std::int16_t> heard;
    const Nanoseconds step = 4'000'000;
    const Nanoseconds end = 2'000'000'000;
    Nanoseconds deviceTime = 0;
    for (Nanoseconds gameTime = step; gameTime <= end; gameTime += step) {
        clock.advanceTo(gameTime);
        while (deviceTime + step < gameTime) {
            std::vector<std::int16_t> out(static_cast<std::size_t>(buffer));
            feed.render(voice, out.data(), out.size());
            heard.insert(heard.end(), out.begin(), out.end());
            deviceTime += static_cast<Nanoseconds>(buffer) * 1'000'000'000 / kRate;
        }
    }
    return heard;
}

std::size_t firstSound(const std::vector<std::int16_t>& samples) {
    std::size_t at = 0;
    while (at < samples.size() && samples[at] == 0) ++at;
    return at;
}

TEST(BeeperFeed, TheDevicePlaysTheHeadlessSoundAFixedDelayBehindAtEveryBufferSize) {
    for (int buffer : {256, 512, 1024}) {
        BeeperRecording recording;
        const std::vector<std::int16_t> heard = playOnDevice(buffer, recording);
        const std::vector<std::int16_t> written = recording.render(kRate);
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
    BeeperFeed feed(kRate, 256);
    BeeperVoice voice;
    std::vector<std::int16_t> out(80);  // one tick
    feed.append(440, feed.delayTicks() - 1);
    feed.render(voice, out.data(), out.size());
    EXPECT_EQ(out, std::vector<std::int16_t>(80, 0)) << "not yet filled";
    feed.append(440, 1);
    for (std::int64_t t = 0; t < feed.delayTicks(); ++t) feed.render(voice, out.data(), out.size());
    EXPECT_NE(out, std::vector<std::int16_t>(80, 0)) << "playing";
    feed.render(voice, out.data(), out.size());
    feed.append(440, 3);  // dry before this came: it waits for the delay again
    feed.render(voice, out.data(), out.size());
    for (std::size_t i = 40; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST(BeeperFeed, KeepsAtMostASecondForADeviceThatTakesNothing) {
    BeeperFeed feed(kRate, 256);
    for (int i = 0; i < 100; ++i) feed.append(i % 2 ? 440 : 0, 100);
    BeeperVoice voice;
    // What is left to play is the last second: ticks of both pitches, 600 of them.
    std::vector<std::int16_t> out(static_cast<std::size_t>(BeeperFeed::kMostTicks) * 80 + 80);
    feed.render(voice, out.data(), out.size());
    for (std::size_t i = out.size() - 40; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

}  // namespace
}  // namespace velmo
