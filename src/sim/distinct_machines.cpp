// One cycle of switch-on seconds, each set up as start-up does, and the first of each kind kept.
#include "sim/distinct_machines.h"

#include <unordered_set>

#include "sim/machine_setup.h"

namespace velmo::sim {

std::vector<int> distinctSwitchOnSeconds(int machineType, int firstSecond) {
    std::vector<int> seconds;
    std::unordered_set<unsigned long long> seen;
    GameState g;
    for (int j = 0; j < kSeedCycleSeconds; ++j) {
        const int second = switchOnSecond(firstSecond, j);
        setUpMachine(g, {machineType, 1, second});
        const unsigned long long identity =
            (static_cast<unsigned long long>(g.Random.state()) << 16) ^
            static_cast<unsigned long long>(static_cast<unsigned short>(g.StreakChance));
        if (seen.insert(identity).second) seconds.push_back(second);
    }
    return seconds;
}

}  // namespace velmo::sim
