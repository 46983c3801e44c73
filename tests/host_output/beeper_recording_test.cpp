// Recording the beeper and rendering it: run lengths, sample counts, the square wave and its
// phase, silence, and streaming in blocks.
#include "host_output/beeper_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace velmo {

// Checks how beeper ticks are recorded as runs of one frequency and rendered to 16-bit samples.
// The tests append a few runs, then look at the runs themselves or at the length, signs and peaks
// of the rendered wave, with halfPeriods measuring it by its sign changes. A tick is 1/600 of a
// second, so 600 of them make 48,000 samples at the usual rate. PrintTo stands in the namespace of
// the type it prints, where gtest finds it by the argument's type, so failures show readable runs.
static void PrintTo(const BeeperRecording::Run& run, std::ostream* os) {
    *os << run.frequency << " Hz x" << run.ticks;
}

namespace {

constexpr int kRate = BeeperVoice::kSampleRate;

// The lengths, in samples, of the stretches of one sign between sign changes.
std::vector<int> halfPeriods(const std::vector<std::int16_t>& samples) {
    // The stretch still open at the end is not returned, and zero counts with the negatives: 0, 5,
    // 6, -2, -3 gives 1 and 2. An empty or constant input gives nothing.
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
    // A negative frequency is recorded as silence, so these 2 ticks join the next one in a run of
    // 3. The append of 0 ticks above adds nothing, and the total is 1 + 4 + 3 + 60 = 68.
    recording.append(-5, 2);
    recording.append(0);
    recording.append(2000, 60);
    const std::vector<BeeperRecording::Run> expected = {{0, 1}, {440, 4}, {0, 3}, {2000, 60}};
    EXPECT_EQ(recording.runs(), expected);
    EXPECT_EQ(recording.tickCount(), 68);
}

TEST(BeeperRecording, TakingRunsHandsOverWhatCameSinceTheLastTake) {
    BeeperRecording recording;
    recording.append(440, 3);
    const std::vector<BeeperRecording::Run> first = {{440, 3}};
    EXPECT_EQ(recording.takeRuns(), first);
    EXPECT_TRUE(recording.runs().empty());
    // The same frequency as before the take, yet it must start a new run, since the earlier one
    // has been handed over.
    recording.append(440, 2);
    recording.append(0);
    const std::vector<BeeperRecording::Run> second = {{440, 2}, {0, 1}};
    EXPECT_EQ(recording.takeRuns(), second);
    // The count goes on across takes: 3 + 2 + 1.
    EXPECT_EQ(recording.tickCount(), 6);
}

TEST(BeeperRecording, SampleCountRoundsEachTickBoundaryUp) {
    struct Case {
        std::int64_t ticks;
        int rate;
        std::size_t samples;
    };
    // The count is ticks * rate / 600 rounded up once, on the total. At 22050 a tick is 36.75
    // samples, so 1 tick gives 37 but 4 give 147, not 4 * 37 = 148.
    const Case cases[] = {{0, kRate, 0},       {1, kRate, 80},    {3, kRate, 240},
                          {600, kRate, 48000}, {1, 22050, 37},    {4, 22050, 147},
                          {1, 44100, 74},      {600, 8000, 8000}, {7, 600, 7}};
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
    ASSERT_EQ(samples.size(), 48000u);
    const std::vector<int> halves = halfPeriods(samples);
    // The first sample is still silent, then 880 half cycles, the last not closed by a crossing.
    ASSERT_EQ(halves.size(), 880u);
    EXPECT_EQ(halves[0], 1);
    // 48000 / 880 = 54.5 samples a half cycle: the phase runs on across the 600 ticks. The
    // first half is shortened by the speaker's filter taking it up from silence.
    for (std::size_t i = 2; i < halves.size(); ++i) {
        EXPECT_TRUE(halves[i] == 54 || halves[i] == 55) << i << ": " << halves[i];
    }
    EXPECT_GT(samples[10], 0) << "a tone starts on its high half";
}

TEST(BeeperRecording, PlaysAtTheVolumeAsked) {
    BeeperRecording recording;
    recording.append(262, 600);
    const auto loud = recording.render(kRate, 100);
    const auto usual = recording.render(kRate);
    // The band-limited square rings a few per cent above its level at each edge.
    const double full = BeeperVoice::kFullLevel * 32767;
    // The peak may lie between 1.02 and 1.06 times the full level.
    EXPECT_NEAR(*std::max_element(loud.begin(), loud.end()), 1.04 * full, 0.02 * full);
    const double share = BeeperVoice::kDefaultVolume / 100.0;
    // The level goes with the square of the volume, so a volume of 50 would give a quarter of the
    // full level. The tolerance stays a share of the full level, not of this smaller one.
    EXPECT_NEAR(*std::max_element(usual.begin(), usual.end()), 1.04 * share * share * full,
                0.02 * full);
}

TEST(BeeperRecording, TickByTickIsTheSameWaveAsOneRun) {
    BeeperRecording whole;
    whole.append(1047, 120);
    BeeperRecording byTicks;
    // The ticks must join into one run; a phase restarted at tick boundaries would give different
    // samples.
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
    // Each part is 60 ticks, 0.1 s or 4,800 samples.
    ASSERT_EQ(samples.size(), 4u * 4800);
    for (int part = 0; part < 4; ++part) {
        const auto begin = samples.begin() + part * 4800;
        const std::vector<std::int16_t> piece(begin, begin + 4800);
        if (part % 2 == 0) {
            // Silent once the speaker has settled from the tone before.
            for (std::size_t i = 100; i < piece.size(); ++i) ASSERT_EQ(piece[i], 0) << part;
        } else {
            EXPECT_GT(piece[10], 0) << "part " << part << " starts on its high half";
            // The silent sample is one stretch and 44 cycles have 88 halves, but the last half is
            // not closed by a crossing: 1 + 87 = 88.
            EXPECT_EQ(halfPeriods(piece).size(), 88u) << "a silent sample, then 44 cycles in 0.1 s";
        }
    }
    // The two tones must match sample for sample, so nothing of the first, neither its phase nor
    // the filter's state, may carry over the silence.
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin() + 4800, samples.begin() + 9600),
              std::vector<std::int16_t>(samples.begin() + 14400, samples.end()));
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
            // The samples are copied during the call, so the test does not rely on the block
            // staying valid afterwards.
            streamed.insert(streamed.end(), samples, samples + n);
            ++blocks;
        },
        kRate);
    EXPECT_EQ(count, 32000u);
    EXPECT_EQ(streamed, recording.render(kRate));
    // 400 ticks make 32,000 samples, and 8 is the fewest blocks of 4,096 that can hold them.
    // Starting a new block at each of the four runs would take 4 + 1 + 4 + 1 = 10.
    EXPECT_EQ(blocks, 8);
}

TEST(BeeperRecording, RefusesARateThatIsNotPositive) {
    BeeperRecording recording;
    // With something recorded, the refusals below must come from the rate and not from an empty
    // recording.
    recording.append(440, 10);
    EXPECT_THROW(recording.render(0), std::invalid_argument);
    EXPECT_THROW(recording.sampleCount(-1), std::invalid_argument);
}

}  // namespace
}  // namespace velmo
