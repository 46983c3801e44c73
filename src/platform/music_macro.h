// The music-macro language of the beeper: the settings a text changes and the reading of a text
// into the tone and rest entries the music queue plays.
#pragma once

#include <functional>
#include <string_view>

namespace velmo {

enum class Articulation { Normal, Legato, Staccato };
enum class MusicMode { Foreground, Background };

// The settings every text starts from; each stays as the last text left it.
struct MusicSettings {
    int tempo = 120;  // T, 32..255
    int length = 4;   // L, 1..64: 1 a whole note, 4 a quarter
    int octave = 4;   // O, 0..6
    Articulation articulation = Articulation::Normal;
    MusicMode mode = MusicMode::Foreground;

    friend bool operator==(const MusicSettings&, const MusicSettings&) = default;
};

// One entry of the music queue: a tone of `frequency` Hz, or a rest when the frequency is 0,
// lasting `ticks` music ticks.
struct MusicEntry {
    int frequency = 0;
    int ticks = 0;

    bool isTone() const { return frequency != 0; }
    static MusicEntry tone(int frequency, int ticks) { return {frequency, ticks}; }
    static MusicEntry rest(int ticks) { return {0, ticks}; }

    friend bool operator==(const MusicEntry&, const MusicEntry&) = default;
};

// The pitch of semitone 0..11 (C..B) in octave 0..6: the top octave's frequency shifted right,
// rounded up when the last bit shifted out was 1.
int toneFrequency(int octave, int semitone);

// The ticks of a note of `length` (1..64) at `tempo`, lengthened by `dots` dots, each adding
// half of the addition before it.
int noteTicks(int tempo, int length, int dots);

// Reads `text` from left to right, changing `settings` as it goes and handing each queue entry
// to `queue` in order. A refused note, an argument out of range, a missing number or any other
// character is the ERR=5 fault; the entries and settings read before it stay as handed over.
void readMusicText(std::string_view text, MusicSettings& settings,
                   const std::function<void(const MusicEntry&)>& queue);

}  // namespace velmo
