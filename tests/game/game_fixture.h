// A machine as start-up leaves it, without any platform services, for tests of the game logic.
#pragma once

#include "core/constant_tables.h"
#include "core/game_state.h"

namespace velmo::testing {

inline GameState freshMachine(int machineType = 3, int setting = 1) {
    GameState g;
    fillSymbolGlyphs(g);
    loadConstantTables(g);
    g.MachineType = static_cast<int16>(machineType);
    g.Setting = static_cast<int16>(setting);
    for (int r = 1; r <= kReels; ++r) {
        g.ReelPos[r] = kStops;
        g.ReelState[r] = 2;
    }
    g.PayoutDone = 1;
    g.WindowCol = 40;
    g.WindowRow = 9;
    g.CoinCol = 52;
    g.CoinRow = 20;
    g.ReelWeight = 6;
    g.Medals = 100;
    g.PayoutBalance = 256;
    return g;
}

}  // namespace velmo::testing
