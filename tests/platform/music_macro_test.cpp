// Reading music-macro texts: pitches, durations, articulation, settings and refused texts.
#include "platform/music_macro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"

namespace velmo {

// Checks how a music text becomes a list of tones and rests, each with a length in ticks. The
// pitch and length calculations are tested alone first, then whole texts go through the read
// helpers, which gather the entries handed to a callback. Settings live in an object the caller
// passes in, so they carry over from one text to the next and survive a fault. This printer makes
// failed comparisons readable; it stands outside the unnamed namespace so that GoogleTest finds it
// by argument-dependent lookup.
static void PrintTo(const MusicEntry& entry, std::ostream* os) {
    *os << (entry.isTone() ? "tone " + std::to_string(entry.frequency) + " Hz" : "rest") << " x"
        << entry.ticks;
}

namespace {

// The list is local, so a fault loses the entries read before it; a test that needs them calls
// readMusicText with its own list.
std::vector<MusicEntry> read(std::string_view text, MusicSettings& settings) {
    std::vector<MusicEntry> entries;
    readMusicText(text, settings, [&](const MusicEntry& entry) { entries.push_back(entry); });
    return entries;
}

// Starts from fresh default settings each time, so no case depends on the one before it.
std::vector<MusicEntry> read(std::string_view text) {
    MusicSettings settings;
    return read(text, settings);
}

MusicEntry tone(int frequency, int ticks) {
    return MusicEntry::tone(frequency, ticks);
}
MusicEntry rest(int ticks) {
    return MusicEntry::rest(ticks);
}

TEST(ToneFrequency, OneOctaveAtO4RoundsTheLastBitShiftedOut) {
    const int expected[12] = {1047, 1109, 1175, 1245, 1319, 1397,
                              1480, 1568, 1661, 1760, 1865, 1976};
    for (int semitone = 0; semitone < 12; ++semitone) {
        EXPECT_EQ(toneFrequency(4, semitone), expected[semitone]) << "semitone " << semitone;
    }
}

TEST(ToneFrequency, AcrossTheOctaves) {
    struct Case {
        int octave;
        int semitone;
        int frequency;
    };
    // The values fit an O6 pitch halved once for each octave down, with a half rounded up. C is
    // 4186 at O6, so O4 gives 1046.5, rounded to 1047, and O0 gives 65.4, rounded to 65.
    const Case cases[] = {
        {2, 0, 262}, {4, 9, 1760}, {2, 9, 440},   {3, 9, 880}, {0, 0, 65},
        {0, 9, 110}, {6, 0, 4186}, {6, 11, 7902}, {3, 7, 784}, {3, 5, 699},
        {3, 4, 659}, {5, 1, 2218}, {1, 11, 247},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toneFrequency(c.octave, c.semitone), c.frequency)
            << "O" << c.octave << " semitone " << c.semitone;
    }
}

TEST(NoteTicks, WholeTicksOfTheTempoAndLengthWithDots) {
    struct Case {
        int tempo;
        int length;
        int dots;
        int ticks;
    };
    // The base is 96000 / (tempo x length), rounded down, and each dot adds half of the previous
    // addition, rounded down again. T255 L64 gives 5, then 5 + 2 = 7, then 7 + 1 = 8, and a third
    // dot adds 0.
    const Case cases[] = {
        {120, 4, 0, 200}, {240, 12, 0, 33}, {255, 64, 0, 5},  {255, 32, 0, 11}, {32, 1, 0, 3000},
        {120, 4, 1, 300}, {120, 4, 2, 350}, {120, 4, 3, 375}, {120, 4, 4, 387}, {255, 64, 1, 7},
        {255, 64, 2, 8},  {255, 64, 3, 8},  {240, 12, 1, 49},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(noteTicks(c.tempo, c.length, c.dots), c.ticks)
            << "T" << c.tempo << " L" << c.length << " dots " << c.dots;
    }
}

TEST(ReadMusicText, TextsIntoEntries) {
    struct Case {
        const char* text;
        std::vector<MusicEntry> entries;
    };
    // Normal notes sound 7/8 and rest 1/8, staccato 3/4 and 1/4, legato the whole length. Both
    // parts round down separately, so ticks can be lost: 11 ticks become 9 and 1. N counts
    // semitones from 1 at O0 C, so N49 is O4 C. N0 rests in full, P0 adds nothing, and < at O0 or
    // > at O6 leaves the octave as it is.
    const Case cases[] = {
        // A sixty-fourth at T255 is 5 ticks: 4 sounding, and 5/8 leaves no rest.
        {"MFT255L64O2AN0", {tone(440, 4), rest(5)}},
        {"T255O4L32AN0", {tone(1760, 9), rest(1), rest(11)}},
        {"C", {tone(1047, 175), rest(25)}},
        {"MSC", {tone(1047, 150), rest(50)}},
        {"MLC", {tone(1047, 200)}},
        {"MNT255L64C", {tone(1047, 4)}},
        {"MST255L64C", {tone(1047, 3), rest(1)}},
        {"MLT255L64C", {tone(1047, 5)}},
        {"MLC4.", {tone(1047, 300)}},
        {"MLC.", {tone(1047, 300)}},
        {"MLC4..", {tone(1047, 350)}},
        {"MLC8", {tone(1047, 100)}},
        {"MLL8CC4C", {tone(1047, 100), tone(1047, 200), tone(1047, 100)}},
        {"MLC#D-C+E-F#G-A#B-",
         {tone(1109, 200), tone(1109, 200), tone(1109, 200), tone(1245, 200), tone(1480, 200),
          tone(1480, 200), tone(1865, 200), tone(1865, 200)}},
        {"MLC#16.", {tone(1109, 75)}},
        {"N1", {tone(65, 175), rest(25)}},
        {"MLN84N49N10", {tone(7902, 200), tone(1047, 200), tone(110, 200)}},
        {"N0", {rest(200)}},
        {"MSN0MLN0", {rest(200), rest(200)}},
        {"P8MSP4P0", {rest(100), rest(200)}},
        {"P0", {}},
        {"MLO0<AO6>BO3>AO4<A", {tone(110, 200), tone(7902, 200), tone(1760, 200), tone(880, 200)}},
        // The first bar of the big-bonus music: 33 ticks a note at T240 L12.
        {"MBT240L12O3GFEN0",
         {tone(784, 28), rest(4), tone(699, 28), rest(4), tone(659, 28), rest(4), rest(33)}},
        {"MFMBMNMLMS", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.text), c.entries) << c.text;
    }
}

TEST(ReadMusicText, SettingsStayForTheNextText) {
    MusicSettings settings;
    EXPECT_TRUE(read("MBT200L16O2MS", settings).empty());
    const MusicSettings expected{200, 16, 2, Articulation::Staccato, MusicMode::Background};
    EXPECT_EQ(settings, expected);
    // 96000 / (200 x 16) = 30 ticks: 22 sounding and 7 resting in staccato.
    EXPECT_EQ(read("C", settings), (std::vector<MusicEntry>{tone(262, 22), rest(7)}));
    // Tempo 200 and octave 2 still hold from the first text: 96000 / (200 x 8) = 60 ticks, all
    // sounding in legato.
    EXPECT_EQ(read("MFMLC8", settings), (std::vector<MusicEntry>{tone(262, 60)}));
    EXPECT_EQ(settings.mode, MusicMode::Foreground);
    EXPECT_EQ(settings.length, 16) << "a note's own length does not change the default";
}

TEST(ReadMusicText, StartsFromTheInitialSettings) {
    const MusicSettings initial;
    EXPECT_EQ(initial.tempo, 120);
    EXPECT_EQ(initial.length, 4);
    EXPECT_EQ(initial.octave, 4);
    EXPECT_EQ(initial.articulation, Articulation::Normal);
    EXPECT_EQ(initial.mode, MusicMode::Foreground);
}

TEST(ReadMusicText, ArgumentsAtTheEdgesOfTheirRanges) {
    // Leading zeros are allowed, so the limits apply to the value and not to the number of digits.
    const char* texts[] = {"T32", "T255", "O0", "O6", "N84", "N0",  "L1",
                           "L64", "P64",  "P0", "C1", "C64", "O06", "T0120"};
    for (const char* text : texts) EXPECT_NO_THROW(read(text)) << text;
}

TEST(ReadMusicText, RefusedTextsAreTheArgumentFault) {
    // Besides values just outside their limits, this covers sharps and flats with no black key,
    // two signs on one note, lower case, a blank, missing numbers, and a number too large for 32
    // bits, which must not wrap into range.
    const char* texts[] = {
        "T31", "T256", "O7", "N85", "L0", "L65", "P65", "C0",  "C65", "T99999999999",
        "C-",  "F-",   "E#", "B#",  "E+", "B+",  "C#-", "X",   "c",   " ",
        "T",   "O",    "L",  "N",   "P",  "M",   "MX",  "O-1", "CX",  "MFMBMNMLMSTL",
    };
    for (const char* text : texts) {
        try {
            read(text);
            // Reached only when no fault was raised. The failure is not fatal, so the remaining
            // texts are still tried.
            ADD_FAILURE() << text << " was accepted";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), FaultCode::ArgumentOutOfRange) << text;
        }
    }
}

TEST(ReadMusicText, AFaultKeepsWhatWasReadBeforeIt) {
    MusicSettings settings;
    std::vector<MusicEntry> entries;
    EXPECT_THROW(readMusicText("T200LCX", settings,
                               [&](const MusicEntry& entry) { entries.push_back(entry); }),
                 Fault);
    EXPECT_TRUE(entries.empty()) << "L without its number is refused before the note";
    EXPECT_EQ(settings.tempo, 200);

    entries.clear();
    EXPECT_THROW(
        readMusicText("MLDX", settings, [&](const MusicEntry& entry) { entries.push_back(entry); }),
        Fault);
    // The tempo of 200 set before the first fault still counts, so D lasts 96000 / (200 x 4) = 120
    // ticks. It was handed over before X was refused.
    EXPECT_EQ(entries, (std::vector<MusicEntry>{tone(1175, 120)}));
    EXPECT_EQ(settings.articulation, Articulation::Legato);
}

}  // namespace
}  // namespace velmo
