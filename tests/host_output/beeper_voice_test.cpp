// The beeper's voice: a square wave free of folded-back tones, the speaker's filter, the
// volume's curve and its levels, muting and the fade at the close.
#include "host_output/beeper_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace velmo {
namespace {

constexpr int kRate = BeeperVoice::kSampleRate;

// One second of a steady tone, after the filter has settled.
std::vector<double> steadySecond(BeeperVoice& voice, int frequency) {
    for (int i = 0; i < kRate / 10; ++i) voice.next(frequency);
    std::vector<double> samples(kRate);
    for (double& s : samples) s = voice.next(frequency);
    return samples;
}

// The power at `hz` of a one-second signal (a whole number of cycles of every whole Hz).
double powerAt(const std::vector<double>& samples, int hz) {
    double re = 0, im = 0;
    const double step = 2 * std::numbers::pi * hz / static_cast<double>(samples.size());
    for (std::size_t n = 0; n < samples.size(); ++n) {
        re += samples[n] * std::cos(step * static_cast<double>(n));
        im -= samples[n] * std::sin(step * static_cast<double>(n));
    }
    const double scale = hz == 0 ? 1.0 : 2.0;
    return scale * (re * re + im * im) / static_cast<double>(samples.size());
}

// The power of everything that is not the tone's harmonics (the tones folded back from above
// half the sample rate), against the harmonics', in dB.
double aliasingDb(const std::vector<double>& samples, int frequency) {
    double total = 0;
    for (double s : samples) total += s * s;
    double harmonics = 0;
    for (int hz = frequency; hz < kRate / 2; hz += frequency) harmonics += powerAt(samples, hz);
    const double rest = total - harmonics - powerAt(samples, 0);
    return 10 * std::log10(std::max(rest, 1e-30) / harmonics);
}

// The plain square wave the voice replaces, for a measure that can see folding.
std::vector<double> plainSquare(int frequency) {
    std::vector<double> samples(kRate);
    for (int n = 0; n < kRate; ++n) {
        samples[n] = (static_cast<long long>(n) * frequency % kRate) * 2 < kRate ? 1.0 : -1.0;
    }
    return samples;
}

TEST(BeeperVoice, HighNotesFoldNoTonesBack) {
    // The game's highest notes (O5 and O6 A, C and B) and a middle A.
    for (int frequency : {880, 2093, 3520, 4186, 7040, 7902}) {
        BeeperVoice voice;
        const double voiced = aliasingDb(steadySecond(voice, frequency), frequency);
        const double plain = aliasingDb(plainSquare(frequency), frequency);
        EXPECT_LT(voiced, -60.0) << frequency << " Hz";
        EXPECT_LT(voiced, plain - 25.0) << frequency << " Hz, plain square " << plain << " dB";
        // Kept in the test report (--gtest_output=xml:FILE) as the measurement.
        RecordProperty("aliasing_dB_at_" + std::to_string(frequency) + "_Hz",
                       std::to_string(voiced) + " (plain square " + std::to_string(plain) + ")");
    }
}

double peakOf(const std::vector<double>& samples) {
    double top = 0;
    for (double s : samples) top = std::max(top, std::abs(s));
    return top;
}

double dbfs(double level) {
    return 20 * std::log10(level / 32767.0);
}

double rmsOf(const std::vector<double>& samples) {
    double power = 0;
    for (double s : samples) power += s * s;
    return std::sqrt(power / static_cast<double>(samples.size()));
}

TEST(BeeperVoice, TheDefaultVolumeIsALowTonesMinusEighteenDbfs) {
    BeeperVoice voice;
    const std::vector<double> low = steadySecond(voice, 262);
    EXPECT_NEAR(dbfs(peakOf(low)), -18.0, 0.5);
    EXPECT_NEAR(dbfs(rmsOf(low)), -18.0, 1.0);
    // The levels of the game's notes, in the test report.
    for (int frequency : {262, 440, 1047, 1760, 2093, 4186}) {
        BeeperVoice at(kRate);
        const std::vector<double> tone = steadySecond(at, frequency);
        RecordProperty(
            "dBFS_peak_rms_at_" + std::to_string(frequency) + "_Hz",
            std::to_string(dbfs(peakOf(tone))) + " " + std::to_string(dbfs(rmsOf(tone))));
    }
}

TEST(BeeperVoice, VolumeGoesByItsSquareAndMutingSilences) {
    struct Case {
        int volume;
        bool muted;
        double peakShare;  // of full level
    };
    const Case cases[] = {{100, false, 1.0}, {50, false, 0.25}, {0, false, 0.0},
                          {100, true, 0.0},  {150, false, 1.0}, {-3, false, 0.0}};
    for (const Case& c : cases) {
        BeeperVoice voice(kRate, c.volume, c.muted);
        const double top = peakOf(steadySecond(voice, 262));
        // The band-limited square rings a few per cent above its level at each edge.
        EXPECT_NEAR(top, 1.04 * c.peakShare * BeeperVoice::kFullLevel * 32767, 0.01 * 32767)
            << c.volume << (c.muted ? " muted" : "");
    }
}

TEST(BeeperVoice, ATonesStartIsSoftenedBySpeakersFilter) {
    BeeperVoice voice(kRate, 100, false);
    const std::int16_t first = voice.next(262);
    std::int16_t later = 0;
    for (int i = 0; i < 40; ++i) later = voice.next(262);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, later / 2);
}

TEST(BeeperVoice, AFadeOutEndsInSilenceWithoutAJump) {
    BeeperVoice voice(kRate, 100, false);
    for (int i = 0; i < kRate / 10; ++i) voice.next(2127);
    voice.fadeOut();
    const int fadeSamples = BeeperVoice::kFadeOutMs * kRate / 1000;
    int previous = voice.next(2127);
    int largestStep = 0;
    for (int i = 0; i < fadeSamples + 10; ++i) {
        const int s = voice.next(2127);
        largestStep = std::max(largestStep, std::abs(s - previous));
        previous = s;
    }
    EXPECT_TRUE(voice.fadedOut());
    EXPECT_EQ(previous, 0);
    // The tone's own steps at full level are larger than any step the fade adds.
    EXPECT_LT(largestStep, static_cast<int>(BeeperVoice::kFullLevel * 32767));
}

}  // namespace
}  // namespace velmo
