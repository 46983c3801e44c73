// The distinct machines of a machine type. A machine's course depends on its switch-on time
// only through the two seedings: the first sets the setting draw (which the simulator
// replaces) and, for type 2, the StreakChance, and leaves the generator's low byte as it was;
// the second, from the seconds since midnight modulo 1000, sets the rest of the generator. So
// the machine that plays is the generator's state after both and the StreakChance.
#pragma once

#include <vector>

namespace velmo::sim {

// Both seeds come back every 18,000 seconds: the minutes and seconds every hour, the seconds
// modulo 1000 every 1000 seconds.
inline constexpr int kSeedCycleSeconds = 18000;

// The switch-on seconds of each distinct machine of the type, the first of each found from
// `firstSecond` on over one cycle of the seeds, in that order: 1000 for types 1 and 3; for
// type 2 fewer than 18,000, since some seconds with the same second seed draw the same
// StreakChance.
std::vector<int> distinctSwitchOnSeconds(int machineType, int firstSecond);

}  // namespace velmo::sim
