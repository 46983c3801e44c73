// The game's sounds: a handful of fixed music texts and when each one plays.
#pragma once

#include "core/machine.h"

namespace velmo {

inline constexpr const char* BetCue = "T255O4L32AN0";  // keeps the mode in force
inline constexpr const char* MedalCue = "MFT255L64O2AN0";
inline constexpr const char* BackgroundSwitch = "MB";
inline constexpr const char* BigBonusFanfare = "T240L8O3CN0CCEN0GN0O4CCCCCCCN0";
inline constexpr const char* BigBonusMusic = "MBT240L12O3GFEN0GFEN0GFEN0GFEN0";
inline constexpr const char* RegularBonusMusic = "MBT240L12O2CGO3CN0O2CGO3CN0";

// Plays a cue on the beeper that the machine has.
void playOnBeeper(Machine& g, const char* cue);
// Plays a cue on the machine's beeper; a machine without one stays silent.
inline void playCue(Machine& g, const char* cue) {
    if (g.host.music) playOnBeeper(g, cue);
}
// Notes of the queue that have not started sounding; 0 without a beeper.
int queuedNotes(Machine& g);
// The console bell, after the queue has played out.
void ringBell(Machine& g);

// The medal loop's three tests, made afresh before each medal of a payout.
void playMedalSound(Machine& g);
// The switch to background and the fanfare three times, at the start of a big bonus payout.
void playBigBonusFanfare(Machine& g);

}  // namespace velmo
