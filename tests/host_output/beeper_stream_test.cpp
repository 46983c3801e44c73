// The beeper on the audio device: the player ticked on the sample clock in step with a headless
// run, a square wave at the player's pitch, the volume's curve, muting that keeps the timing.
#include "host_output/beeper_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host_output/headless_music.h"
#include "platform/time_costs.h"

namespace velmo {
namespace {

constexpr int kRate = 48000;
constexpr const char* kBonusMusic = "MBT240L12O3GFEN0GFEN0";

// Background texts never wait, so the player needs no real wait here.
struct NoWait final : PlaybackWait {
    void waitForTick() override {}
};

struct Device {
    explicit Device(int volume = 100, bool muted = false) : voice(kRate, volume, muted) {}

    // Renders up to and including the first sample of tick `tick`.
    std::vector<std::int16_t> renderTo(std::int64_t tick) {
        const std::int64_t last = (tick * kRate + 599) / 600;
        std::vector<std::int16_t> out(static_cast<std::size_t>(last + 1 - rendered));
        stream.render(out.data(), out.size());
        rendered = last + 1;
        return out;
    }

    NoWait wait;
    MusicPlayer player{wait};
    BeeperVoice voice;
    BeeperStream stream{player, voice, kRate};
    std::int64_t rendered = 0;
};

TEST(BeeperStream, TicksThePlayerAsAHeadlessRunDoesTickForTick) {
    ProgramClock clock;
    HeadlessMusic headless(clock);
    headless.player().playMusic(kBonusMusic);
    Device device;
    device.player.playMusic(kBonusMusic);
    std::vector<int> heard, expected;
    for (std::int64_t tick = 1; !headless.player().idle(); ++tick) {
        clock.advanceTo(cost::musicTickStart(tick));
        expected.push_back(headless.player().currentFrequency());
        device.renderTo(tick);
        ASSERT_EQ(device.stream.ticks(), tick);
        heard.push_back(device.player.currentFrequency());
    }
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(device.player.idle());
    EXPECT_GT(expected.size(), 100u);
}

// Sign changes of the samples: twice the frequency per second for a square wave.
int signChanges(const std::vector<std::int16_t>& samples) {
    int changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    }
    return changes;
}

TEST(BeeperStream, SoundsTheTonesPitch) {
    Device device;
    device.player.playMusic("MBT120L4O2A");  // 440 Hz for 175 ticks, then 25 silent
    const auto samples = device.renderTo(176);
    // From tick 1 to 176: 175 ticks of 1/600 s.
    EXPECT_NEAR(signChanges(samples), 2 * 440 * 175 / 600.0, 3.0);
    const auto rest = device.renderTo(200);
    EXPECT_LT(std::abs(rest.back()), 50) << "the rest is silent once the speaker settles";
}

// A game thread waiting on a device that plays in bursts: each wait lets the device make one
// buffer of samples, as a real callback does while the game sleeps.
struct BurstDevice final : PlaybackWait {
    explicit BurstDevice(std::size_t samples) : burst(samples) {}
    void waitForTick() override {
        std::vector<std::int16_t> out(burst);
        stream.render(out.data(), out.size());
    }

    std::size_t burst;
    MusicPlayer player{*this};
    BeeperVoice voice;
    BeeperStream stream{player, voice, kRate};
};

// Three bet cues in the foreground, as the lever plays them, on the headless player and on a
// device playing bursts of 256, 512 and 1024 samples. A burst carries the release it saw, so
// each cue follows the one before at most one burst later than it does headless, whatever the
// device's buffer; no later release is waited for.
TEST(BeeperStream, AForegroundCueIsReleasedInTheBurstWhereItsReleaseCame) {
    const char* bet = "MFT255L64O4CN0";
    ProgramClock clock;
    HeadlessMusic headless(clock);
    std::vector<std::int64_t> gaps;
    for (int cue = 0; cue < 3; ++cue) {
        const std::int64_t before = headless.tick();
        headless.player().playMusic(bet);
        gaps.push_back(headless.tick() - before);
    }
    for (std::size_t burst : {256u, 512u, 1024u}) {
        BurstDevice device(burst);
        const auto burstTicks = static_cast<std::int64_t>(burst * 600 / kRate + 1);
        for (int cue = 0; cue < 3; ++cue) {
            const std::int64_t before = device.stream.ticks();
            device.player.playMusic(bet);
            const std::int64_t gap = device.stream.ticks() - before;
            EXPECT_GE(gap, gaps[cue]) << burst << " samples, cue " << cue;
            EXPECT_LE(gap, gaps[cue] + burstTicks) << burst << " samples, cue " << cue;
        }
    }
}

}  // namespace
}  // namespace velmo
