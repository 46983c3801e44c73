// Start-up: the tables, the machine-type menu, both seedings, the setting, the saved record,
// the bonus log and the cabinet, in the machine's order.
#pragma once

#include "core/game_state.h"
#include "platform/day_clock.h"

namespace velmo {

enum class StartUpResult { ready, noAnswer };

// Runs every step before the main loop. `noAnswer` when the keyboard says no menu answer will
// come (a script without a line for the prompt).
StartUpResult startUp(GameState& g);

// The first seed: the minutes and seconds of the clock's text, "mmss" as a number 0..5959.
double firstSeed(const TimeOfDay& time);
// The second seed: the seconds since midnight, rounded, modulo 1000.
double secondSeed(const TimeOfDay& time);
// Start-up's first values of the reels, flags and anchors, before the saved record is loaded.
void giveFirstValues(GameState& g);

// The menu answer as the machine type it selects: the leading number rounded half to even;
// 0 when that is not 1..3.
int machineTypeFromAnswer(const std::string& answer);

}  // namespace velmo
