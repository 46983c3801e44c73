// The voice's fast fill held to its plain computation: a long varied sequence of tones, pitch
// changes and silences, rendered both ways, must agree sample for sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "host_output/beeper_tone.h"
#include "host_output/beeper_voice.h"

namespace velmo {
namespace {

struct Stretch {
    int frequency;
    std::size_t samples;
};

// A melody of the game's kind: notes joined without a gap (the phase carries across the change
// of pitch), notes after short rests (the filter has not settled), and a long rest (the filter
// decays to its smallest subnormal).
std::vector<Stretch> melody() {
    return {{1760, 800}, {2093, 800},  {2637, 1600}, {0, 80},     {2637, 400},
            {3520, 1},   {1319, 2400}, {0, 160},     {440, 4000}, {0, 12000}};
}

// Random pitches of the game's octaves and beyond, up to above half the sample rate (a silent
// tone whose phase still turns), lengths from one sample to a few notes, rests short and long.
std::vector<Stretch> randomSequence(unsigned seed, std::size_t count) {
    std::mt19937 random(seed);
    const std::vector<int> pitches{33,   65,   131,  262,  440,   523,   988,   1047,
                                   2093, 3951, 4186, 7902, 11025, 23999, 24000, 30000};
    const std::vector<std::size_t> lengths{1, 2, 79, 80, 81, 400, 1600, 4096, 4097, 20000};
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < count; ++i) {
        const bool rest = random() % 4 == 0;
        stretches.push_back(
            {rest ? 0 : pitches[random() % pitches.size()], lengths[random() % lengths.size()]});
        if (random() % 5 == 0) {
            for (const Stretch& note : melody()) stretches.push_back(note);
        }
    }
    return stretches;
}

std::vector<std::int16_t> plain(const std::vector<Stretch>& stretches, int volume) {
    BeeperVoice voice(BeeperVoice::kSampleRate, volume);
    std::vector<std::int16_t> samples;
    for (const Stretch& stretch : stretches) {
        for (std::size_t i = 0; i < stretch.samples; ++i) {
            samples.push_back(voice.next(stretch.frequency));
        }
    }
    return samples;
}

// Each stretch in pieces of `piece` samples, as an audio device's callbacks would cut it.
std::vector<std::int16_t> filled(const std::vector<Stretch>& stretches, int volume,
                                 std::size_t piece) {
    BeeperVoice voice(BeeperVoice::kSampleRate, volume);
    std::vector<std::int16_t> samples;
    for (const Stretch& stretch : stretches) {
        for (std::size_t done = 0; done < stretch.samples; done += piece) {
            const std::size_t part = std::min(piece, stretch.samples - done);
            samples.resize(samples.size() + part);
            voice.fill(stretch.frequency, samples.data() + samples.size() - part, part);
        }
    }
    return samples;
}

void expectSame(const std::vector<std::int16_t>& want, const std::vector<std::int16_t>& got) {
    ASSERT_EQ(want.size(), got.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(want[i], got[i]) << "sample " << i;
    }
}

TEST(BeeperFill, AgreesWithThePlainComputationSampleForSample) {
    const struct {
        unsigned seed;
        int volume;
        std::size_t piece;
    } cases[] = {
        {1, 50, SIZE_MAX}, {2, 100, SIZE_MAX}, {3, 1, SIZE_MAX},
        {4, 50, 512},      {5, 73, 1},         {6, 0, SIZE_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", volume " + std::to_string(c.volume));
        const std::vector<Stretch> stretches = randomSequence(c.seed, 300);
        expectSame(plain(stretches, c.volume), filled(stretches, c.volume, c.piece));
    }
}

TEST(BeeperFill, AFadeOutAndMutingAgreeWithThePlainComputation) {
    for (const bool muted : {false, true}) {
        BeeperVoice plainVoice(BeeperVoice::kSampleRate, 60, muted);
        BeeperVoice fastVoice(BeeperVoice::kSampleRate, 60, muted);
        std::vector<std::int16_t> want;
        std::vector<std::int16_t> got(48000);
        for (int i = 0; i < 24000; ++i) want.push_back(plainVoice.next(i < 12000 ? 880 : 0));
        fastVoice.fill(880, got.data(), 12000);
        fastVoice.fill(0, got.data() + 12000, 12000);
        plainVoice.fadeOut();
        fastVoice.fadeOut();
        for (int i = 0; i < 24000; ++i) want.push_back(plainVoice.next(1047));
        fastVoice.fill(1047, got.data() + 24000, 24000);
        expectSame(want, got);
        EXPECT_EQ(plainVoice.fadedOut(), fastVoice.fadedOut());
    }
}

TEST(ToneCache, AFullCacheSumsTheRestAnewWithTheSameValues) {
    for (const std::size_t cap : {std::size_t{0}, std::size_t{100}, std::size_t{5000}}) {
        ToneCache cache(cap);
        std::mt19937 random(cap + 7);
        const double step = 523.0 / BeeperVoice::kSampleRate;
        for (int round = 0; round < 50; ++round) {
            // The same few starting phases again and again, for hits, partial hits and misses.
            double phase = round % 3 == 0 ? 0.0 : 0.25 * (round % 4);
            double reference = phase;
            std::size_t left = 1 + random() % 3000;
            while (left > 0) {
                const auto tone = cache.tone(523, step, phase, left);
                ASSERT_FALSE(tone.empty());
                ASSERT_LE(tone.size(), left);
                for (const ToneCache::Sample& sample : tone) {
                    ASSERT_EQ(sample.wave, bandLimitedSquare(reference, step));
                    reference = advancePhase(reference, step);
                    ASSERT_EQ(sample.phaseAfter, reference);
                }
                phase = tone.back().phaseAfter;
                left -= tone.size();
            }
        }
        EXPECT_LE(cache.samplesKept(), cap);
    }
}

TEST(ToneCache, RoundingAgreesWithLround) {
    std::vector<double> values{
        0.0,        -0.0,     0.5,    -0.5,    1.5,
        -1.5,       2.5,      -2.5,   16383.5, -16383.5,
        32767.4999, -32768.5, 1e-300, -1e-300, std::numeric_limits<double>::denorm_min()};
    for (double half = 0.5; half < 40000.0; half += 1.0) {
        for (const double v : {half, -half}) {
            values.push_back(std::nextafter(v, 0.0));
            values.push_back(std::nextafter(v, 2 * v));
        }
    }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> spread(-40000.0, 40000.0);
    for (int i = 0; i < 100000; ++i) values.push_back(spread(random));
    for (const double v : values) ASSERT_EQ(roundHalfAway(v), std::lround(v)) << v;
}

}  // namespace
}  // namespace velmo
