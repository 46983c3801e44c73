// A simulated machine runs the loop's own copy of the pass for a machine without keys, screen or
// clock, with the demonstration's draws worked out by jumps and, as the simulator runs it, its
// quiet passes played at once. The general pass, played one at a time, leaves the same machine.
#include <gtest/gtest.h>

#include "game/main_loop.h"
#include "sim/machine_setup.h"
#include "support/state_difference.h"

namespace velmo::sim {
namespace {

TEST(BareLoopTest, LeavesTheMachineThePassesOneAtATimeLeave) {
    const MachineStart starts[] = {{1, 6, 86399}, {2, 2, 43200}, {3, 4, 61234}};
    const long long limits[] = {1, 2, 3, 17, 400, 3000, 20000};
    for (const MachineStart& start : starts) {
        for (const bool skipQuietPasses : {false, true}) {
            Machine bare;
            Machine general;
            setUpMachine(bare, start);
            setUpMachine(general, start);
            long long played = 0;
            for (const long long limit : limits) {
                LoopLimits loop;
                loop.maxPasses = limit - played;
                loop.skipQuietPasses = skipQuietPasses;
                ASSERT_EQ(runMainLoop(bare, loop), ProgramEnd::passLimit);
                ProgramEnd end{};
                while (played < limit) ASSERT_FALSE(runPass(general, ++played, LoopLimits{}, end));
                ASSERT_TRUE(testing::sameState(bare, general))
                    << "type " << start.machineType << ", " << limit << " passes, quiet passes "
                    << (skipQuietPasses ? "at once" : "one by one");
            }
        }
    }
}

}  // namespace
}  // namespace velmo::sim
