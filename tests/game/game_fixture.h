// A machine as start-up leaves it, without any platform services, for tests of the game logic.
#pragma once

#include "core/machine.h"
#include "game/start_up.h"

namespace velmo::testing {

// Switched on at 12:00:00 with a first installation's record: 100 medals, the reel weight 6.
inline Machine freshMachine(int machineType = 3, int setting = 1) {
    PowerOn power;
    power.machineType = machineType;
    power.setting = setting;
    power.switchedOn = timeOfDayAt(12 * 3600);
    return poweredOnMachine(Host{}, power);
}

}  // namespace velmo::testing
