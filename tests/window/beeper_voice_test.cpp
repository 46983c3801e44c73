// The beeper on the audio device: the player ticked on the sample clock in step with a headless
// run, a square wave at the player's pitch, the volume's curve, muting that keeps the timing.
#include "window/beeper_voice.h"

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

std::int16_t peak(const std::vector<std::int16_t>& samples) {
    std::int16_t top = 0;
    for (std::int16_t s : samples)
        top = std::max<std::int16_t>(top, static_cast<std::int16_t>(std::abs(s)));
    return top;
}

TEST(BeeperVoice, VolumeGoesByItsSquareAndMutingKeepsTheTiming) {
    struct Case {
        int volume;
        bool muted;
        double peakShare;  // of the peak at volume 100
    };
    const Case cases[] = {{100, false, 1.0}, {50, false, 0.25}, {0, false, 0.0}, {100, true, 0.0}};
    std::int16_t loudest = 0;
    for (const Case& c : cases) {
        Device device(c.volume, c.muted);
        device.player.playMusic("MBT120L4O2C");
        const std::int16_t top = peak(device.renderTo(150));
        if (c.volume == 100 && !c.muted) loudest = top;
        EXPECT_NEAR(top, c.peakShare * loudest, 2.0) << c.volume << (c.muted ? " muted" : "");
        device.renderTo(200);
        EXPECT_EQ(device.player.ticksLeft(), 1) << "the rest's last tick, muted or not";
    }
    EXPECT_NEAR(loudest, BeeperVoice::kFullLevel * 32767, 0.02 * 32767);
}

TEST(BeeperVoice, ATonesStartIsSoftenedBySpeakersFilter) {
    BeeperVoice voice(kRate, 100, false);
    const std::int16_t first = voice.next(262);
    std::int16_t later = 0;
    for (int i = 0; i < 40; ++i) later = voice.next(262);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, later / 2);
}

}  // namespace
}  // namespace velmo
