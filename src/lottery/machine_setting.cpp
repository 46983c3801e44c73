// Drawing the hidden setting of the machine program.
#include "lottery/machine_setting.h"

namespace velmo {

void drawMachineSetting(GameState& g, int machineType) {
    g.MachineType = static_cast<int16>(machineType);
    switch (machineType) {
        case 1:
            g.Setting = static_cast<int16>(g.Random.draw(3) + 1);
            break;
        case 2:
            g.Setting = static_cast<int16>(g.Random.draw(4) + 1);
            g.StreakChance = static_cast<int16>(g.Random.draw(100) + 1);
            break;
        case 3:
            g.Setting = static_cast<int16>(g.Random.draw(6) + 1);
            break;
        default:
            // The menu only ever accepts 1..3; any other type draws nothing.
            break;
    }
}

}  // namespace velmo
