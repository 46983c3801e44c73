// Recording the beeper and rendering it: run lengths, sample counts, the square wave and its
// phase, silence, and streaming in blocks.
#include "host_output/beeper_recording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace velmo {

static void PrintTo(const BeeperRecording::Run& run, std::ostream* os) {
    *os << run.frequency << " Hz x" << run.ticks;
}

namespace {

constexpr int kRate = 22050;

// The lengths, in samples, of the stretches of one sign between sign changes.
std::vector<int> halfPeriods(const std::vector<std::int16_t>& samples) {
    std::vector<int> lengths;
    int length = 1;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i] > 0) != (samples[i - 1] > 0)) {
            lengths.push_back(length);
            length = 0;
        }
        ++length;
    }
    return lengths;
}

TEST(BeeperRecording, KeepsRunsOfOneFrequency) {
    BeeperRecording recording;
    recording.append(0);
    recording.append(440, 3);
    recording.append(440);
    recording.append(440, 0);
    recording.append(-5, 2);
    recording.append(0);
    recording.append(2000, 60);
    const std::vector<BeeperRecording::Run> expected = {{0, 1}, {440, 4}, {0, 3}, {2000, 60}};
    EXPECT_EQ(recording.runs(), expected);
    EXPECT_EQ(recording.tickCount(), 68);
}

TEST(BeeperRecording, SampleCountRoundsEachTickBoundaryUp) {
    struct Case {
        std::int64_t ticks;
        int rate;
        std::size_t samples;
    };
    const Case cases[] = {{0, kRate, 0},       {1, kRate, 37}, {3, kRate, 111},   {4, kRate, 147},
                          {600, kRate, 22050}, {1, 44100, 74}, {600, 8000, 8000}, {7, 600, 7}};
    for (const auto& c : cases) {
        BeeperRecording recording;
        recording.append(440, c.ticks);
        EXPECT_EQ(recording.sampleCount(c.rate), c.samples) << c.ticks << " at " << c.rate;
        EXPECT_EQ(recording.render(c.rate).size(), c.samples) << c.ticks << " at " << c.rate;
    }
}

TEST(BeeperRecording, ASecondOf440HzCrosses880Times) {
    BeeperRecording recording;
    recording.append(440, 600);
    const std::vector<std::int16_t> samples = recording.render(kRate);
    ASSERT_EQ(samples.size(), 22050u);
    for (std::int16_t s : samples) ASSERT_EQ(std::abs(s), BeeperRecording::kAmplitude);
    const std::vector<int> halves = halfPeriods(samples);
    // 880 half cycles in the second; the last one is not closed by a crossing.
    EXPECT_EQ(halves.size(), 879u);
    // 22050 / 880 = 25.06 samples a half cycle: the phase runs on across the 600 ticks.
    for (int length : halves) EXPECT_TRUE(length == 25 || length == 26) << length;
    EXPECT_EQ(samples.front(), BeeperRecording::kAmplitude);
}

TEST(BeeperRecording, TickByTickIsTheSameWaveAsOneRun) {
    BeeperRecording whole;
    whole.append(1047, 120);
    BeeperRecording byTicks;
    for (int tick = 0; tick < 120; ++tick) byTicks.append(1047);
    EXPECT_EQ(byTicks.runs().size(), 1u);
    EXPECT_EQ(byTicks.render(kRate), whole.render(kRate));
}

TEST(BeeperRecording, SilenceIsZerosAndAToneAfterItStartsAFreshCycle) {
    BeeperRecording recording;
    recording.append(0, 60);
    recording.append(440, 60);
    recording.append(0, 60);
    recording.append(440, 60);
    const std::vector<std::int16_t> samples = recording.render(kRate);
    ASSERT_EQ(samples.size(), 4u * 2205);
    for (int part = 0; part < 4; ++part) {
        const auto begin = samples.begin() + part * 2205;
        const std::vector<std::int16_t> piece(begin, begin + 2205);
        if (part % 2 == 0) {
            for (std::int16_t s : piece) ASSERT_EQ(s, 0) << "part " << part;
        } else {
            EXPECT_EQ(piece.front(), BeeperRecording::kAmplitude) << "part " << part;
            EXPECT_EQ(halfPeriods(piece).size(), 87u) << "44 cycles in 0.1 s";
        }
    }
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin() + 2205, samples.begin() + 4410),
              std::vector<std::int16_t>(samples.begin() + 6615, samples.end()));
}

TEST(BeeperRecording, StreamsInBlocks) {
    BeeperRecording recording;
    recording.append(262, 175);
    recording.append(0, 25);
    recording.append(294, 175);
    recording.append(0, 25);
    std::vector<std::int16_t> streamed;
    int blocks = 0;
    const std::size_t count = recording.renderTo(
        [&](const std::int16_t* samples, std::size_t n) {
            EXPECT_GT(n, 0u);
            EXPECT_LE(n, 4096u);
            streamed.insert(streamed.end(), samples, samples + n);
            ++blocks;
        },
        kRate);
    EXPECT_EQ(count, 14700u);
    EXPECT_EQ(streamed, recording.render(kRate));
    EXPECT_EQ(blocks, 4);
}

TEST(BeeperRecording, RefusesARateThatIsNotPositive) {
    BeeperRecording recording;
    recording.append(440, 10);
    EXPECT_THROW(recording.render(0), std::invalid_argument);
    EXPECT_THROW(recording.sampleCount(-1), std::invalid_argument);
}

}  // namespace
}  // namespace velmo
