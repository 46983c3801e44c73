// A simulated machine switched on by start-up itself, with the menu's answer given.
#include "sim/machine_setup.h"

#include "game/start_up.h"

namespace velmo::sim {
namespace {

// What a saved record with the demonstration switched on and no bonuses yet gives.
RecordNumbers simulatedRecord() {
    RecordNumbers record = kFirstRecord;
    record[kRecordMedals] = kHeldMedals;
    record[kRecordAutoDemo] = 1;
    return record;
}

}  // namespace

int switchOnSecond(int firstSecond, long long machine) {
    return static_cast<int>((firstSecond + machine) % kSecondsPerDay);
}

void setUpMachine(GameState& g, const MachineStart& start) {
    PowerOn power;
    power.machineType = start.machineType;
    power.setting = start.setting;
    // Start-up on the machine takes a few hundredths before each clock reading, never enough to
    // move the rounded second, so both seeds come from the switch-on time itself.
    power.switchedOn = timeOfDayAt(start.secondsSinceMidnight);
    power.record = simulatedRecord();
    g = poweredOnMachine(Host{}, power);
}

}  // namespace velmo::sim
