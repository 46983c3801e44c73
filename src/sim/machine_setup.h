// A simulated machine as start-up leaves it when it is switched on at a given time of day, with
// no screen, keyboard, files or beeper and the demonstration playing.
#pragma once

#include "core/game_state.h"

namespace velmo::sim {

// The medals a simulated machine holds at every lever: far from 0 and from the counter's 30000,
// so no game is ever short of medals or loses any. Bet and paid are counted beside it.
inline constexpr int16 kHeldMedals = 15000;

inline constexpr int kSecondsPerDay = 86400;

struct MachineStart {
    int machineType = 3;           // 1..3, the menu answer
    int setting = 1;               // 1..6, put in place of the setting drawn
    int secondsSinceMidnight = 0;  // 0..86399, the switch-on time; hundredths 0
};

// The switch-on time of machine `machine` (0-based) of a cell whose first machine starts at
// `firstSecond`: one second later for each machine, around midnight.
int switchOnSecond(int firstSecond, long long machine);

// Makes `g` the state of a new machine switched on through start-up without a host (a host kept
// beside the state is left as it is). The machine type's own setting draw
// (and StreakChance for type 2) still takes its random numbers before the setting asked for
// replaces it.
void setUpMachine(GameState& g, const MachineStart& start);

}  // namespace velmo::sim
