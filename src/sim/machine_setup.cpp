// Start-up without the menu, the screen and the files.
#include "sim/machine_setup.h"

#include "core/constant_tables.h"
#include "game/start_up.h"
#include "lottery/machine_setting.h"
#include "platform/day_clock.h"
#include "platform/numbers.h"

namespace velmo::sim {
namespace {

TimeOfDay timeAt(int secondsSinceMidnight) {
    return TimeOfDay{secondsSinceMidnight / 3600, secondsSinceMidnight / 60 % 60,
                     secondsSinceMidnight % 60, 0};
}

// What a saved record with the demonstration switched on and no bonuses yet gives.
void loadSimulatedRecord(GameState& g) {
    g.Medals = kHeldMedals;
    g.BigBonusCount = 0;
    g.RegularBonusCount = 0;
    g.AutoDemo = 1;
    g.BonusMusic = 0;
}

}  // namespace

int switchOnSecond(int firstSecond, long long machine) {
    return static_cast<int>((firstSecond + machine) % kSecondsPerDay);
}

void setUpMachine(GameState& g, const MachineStart& start) {
    const TimeOfDay switchedOn = timeAt(start.secondsSinceMidnight);
    g = GameState{};
    fillSymbolGlyphs(g);
    loadConstantTables(g);
    g.StreakGamesLeft = 0;
    g.StreakActive = 0;
    // Start-up on the machine takes a few hundredths before each clock reading, never enough to
    // move the rounded second, so both seeds come from the switch-on time itself.
    g.Random.reseed(firstSeed(switchedOn));
    drawMachineSetting(g, start.machineType);
    g.Setting = static_cast<int16>(start.setting);
    giveFirstValues(g);
    loadSimulatedRecord(g);
    g.Random.reseed(secondSeed(switchedOn));
    g.PayoutBalance = 256;
    g.GamesSinceBonus = 0;
    g.SavedSpare7 = 0;
}

}  // namespace velmo::sim
