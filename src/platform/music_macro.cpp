// Reading music-macro texts into queue entries: notes, rests and the settings commands.
#include "platform/music_macro.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/fault.h"

namespace velmo {
namespace {

// The top octave (O 6), C to B, in Hz; lower octaves are shifted down from it.
constexpr std::array<int, 12> kTopOctave = {4186, 4435, 4699, 4978, 5274, 5588,
                                            5920, 6272, 6645, 7040, 7459, 7902};
constexpr int kHighestOctave = 6;
constexpr int kTicksPerWholeNoteAtTempoOne = 96000;

// Semitone of each note letter A..G within its octave.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

// Larger numbers are all out of range; capping them keeps the reading free of overflow.
constexpr int kNumberCap = 100000;

// A note sounds for part of its duration and rests for some of the remainder, after its
// articulation; legato sounds it whole.
struct NoteSplit {
    int sounding;
    int resting;
};

// Whole-number division drops fractions, so the two parts can add up to one tick less than
// `ticks`: 200 gives 175 and 25 normally, 150 and 50 in staccato, but 5 gives 4 and 0 normally.
// The lower bound of 1 keeps a very short note from having no sound at all.
NoteSplit splitNote(int ticks, Articulation articulation) {
    switch (articulation) {
        case Articulation::Legato:
            return {ticks, 0};
        case Articulation::Staccato:
            return {std::max(1, ticks * 3 / 4), ticks / 4};
        case Articulation::Normal:
            break;
    }
    return {std::max(1, ticks * 7 / 8), ticks / 8};
}

[[noreturn]] void refuse() {
    raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::MusicMacroRefused);
}

int inRange(int value, int low, int high) {
    if (value < low || value > high) refuse();
    return value;
}

// Holds references to the caller's settings and queue and a view of the text, so it must not
// outlive the call that made it.
class MacroReader {
public:
    MacroReader(std::string_view text, MusicSettings& settings,
                const std::function<void(const MusicEntry&)>& queue)
        : text_(text), settings_(settings), queue_(queue) {}

    // The position moves past the command letter before the command is read, so each reader finds
    // its argument at `pos_`. Entries queued and settings changed before a refused command stay as
    // they are.
    void readAll() {
        while (pos_ < text_.size()) readCommand(text_[pos_++]);
    }

private:
    void readCommand(char command) {
        switch (command) {
            case 'A':
            case 'B':
            case 'C':
            case 'D':
            case 'E':
            case 'F':
            case 'G':
                readNote(command);
                break;
            case 'N':
                readNumberedNote();
                break;
            case 'O':
                // The range check runs before the assignment, so a refused number leaves the old
                // setting in place.
                settings_.octave = inRange(requiredNumber(), 0, kHighestOctave);
                break;
            case '<':
                // At either end the octave stays put without a fault, unlike a number out of range
                // after O.
                if (settings_.octave > 0) --settings_.octave;
                break;
            case '>':
                if (settings_.octave < kHighestOctave) ++settings_.octave;
                break;
            case 'L':
                settings_.length = inRange(requiredNumber(), 1, 64);
                break;
            case 'T':
                settings_.tempo = inRange(requiredNumber(), 32, 255);
                break;
            case 'P':
                readPause();
                break;
            case 'M':
                readModeLetter();
                break;
            default:
                // Spaces and lower-case letters end here too, as nothing skips or converts them.
                refuse();
        }
    }

    void readNote(char letter) {
        int semitone = kLetterSemitone[letter - 'A'];
        if (accept('#') || accept('+')) {
            // With these two sharps and the two flats below refused, the semitone stays within
            // 0..11: B sharp would give 12 and C flat -1, both outside the frequency table.
            if (letter == 'E' || letter == 'B') refuse();
            ++semitone;
        } else if (accept('-')) {
            if (letter == 'C' || letter == 'F') refuse();
            --semitone;
        }
        const std::optional<int> length = number();
        // A length written after the note holds for that note alone. Zero is refused, which also
        // keeps noteTicks from dividing by it.
        const int noteLength = length ? inRange(*length, 1, 64) : settings_.length;
        int dots = 0;
        while (accept('.')) ++dots;
        queueNote(toneFrequency(settings_.octave, semitone),
                  noteTicks(settings_.tempo, noteLength, dots));
    }

    void readNumberedNote() {
        const int n = inRange(requiredNumber(), 0, 84);
        const int ticks = noteTicks(settings_.tempo, settings_.length, 0);
        if (n == 0) {
            queue_(MusicEntry::rest(ticks));
            return;
        }
        // Note 1 is C of octave 0 and 84 is B of octave 6. For 34, 33 / 12 is octave 2 and 33 % 12
        // is semitone 9, an A at 440 Hz.
        queueNote(toneFrequency((n - 1) / 12, (n - 1) % 12), ticks);
    }

    void readPause() {
        const int length = inRange(requiredNumber(), 0, 64);
        // P 0 is accepted but queues nothing, and never reaches the division in noteTicks.
        if (length > 0) queue_(MusicEntry::rest(noteTicks(settings_.tempo, length, 0)));
    }

    void readModeLetter() {
        if (pos_ >= text_.size()) refuse();
        switch (text_[pos_++]) {
            case 'F':
                settings_.mode = MusicMode::Foreground;
                break;
            case 'B':
                settings_.mode = MusicMode::Background;
                break;
            case 'N':
                settings_.articulation = Articulation::Normal;
                break;
            case 'L':
                settings_.articulation = Articulation::Legato;
                break;
            case 'S':
                settings_.articulation = Articulation::Staccato;
                break;
            default:
                refuse();
        }
    }

    void queueNote(int frequency, int ticks) {
        const NoteSplit split = splitNote(ticks, settings_.articulation);
        queue_(MusicEntry::tone(frequency, split.sounding));
        // The shortest notes leave no remainder, and no empty rest is queued for them.
        if (split.resting > 0) queue_(MusicEntry::rest(split.resting));
    }

    bool accept(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::optional<int> number() {
        if (pos_ >= text_.size() || !isDigit(text_[pos_])) return std::nullopt;
        int value = 0;
        while (pos_ < text_.size() && isDigit(text_[pos_])) {
            value = value * 10 + (text_[pos_++] - '0');
            // Capped at each digit, the value never passes 1000009 before it is cut back, and the
            // cap still lies above every range checked here.
            if (value > kNumberCap) value = kNumberCap;
        }
        return value;
    }

    int requiredNumber() {
        const std::optional<int> value = number();
        if (!value) refuse();
        return *value;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t pos_ = 0;
    MusicSettings& settings_;
    const std::function<void(const MusicEntry&)>& queue_;
};

}  // namespace

int toneFrequency(int octave, int semitone) {
    const int top = kTopOctave.at(static_cast<std::size_t>(semitone));
    const int shift = kHighestOctave - octave;
    if (shift <= 0) return top;
    // The highest of the bits shifted out rounds the result to the nearest Hz: 4435 one octave
    // down is 2217 plus 1, 2218. The return above keeps the shift count from going negative.
    const int lastBitOut = (top >> (shift - 1)) & 1;
    return (top >> shift) + lastBitOut;
}

// Tempo and length must not be zero. Each dot adds half of the previous addition: tempo 120,
// length 4 gives 200 ticks, and two dots make 200 + 100 + 50 = 350. The loop ends once the
// addition reaches 0, so a long run of dots stays below twice the plain length.
int noteTicks(int tempo, int length, int dots) {
    int addition = kTicksPerWholeNoteAtTempoOne / (tempo * length);
    int ticks = addition;
    for (int dot = 0; dot < dots && addition > 0; ++dot) {
        addition /= 2;
        ticks += addition;
    }
    return ticks;
}

// Settings are changed in place, so a later text read with the same object starts from the octave,
// length, tempo and articulation this one left.
void readMusicText(std::string_view text, MusicSettings& settings,
                   const std::function<void(const MusicEntry&)>& queue) {
    MacroReader(text, settings, queue).readAll();
}

}  // namespace velmo
