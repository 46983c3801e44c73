// The trace of a simulated machine in the headless run's JSON Lines: the machine line, then one
// line per game, without the program time (a simulation keeps none).
#pragma once

#include <array>
#include <ostream>

#include "game/game_state.h"
#include "payout/paylines.h"

namespace velmo::sim {

void writeTraceMachine(std::ostream& out, const GameState& g);

struct TracedGame {
    long long game = 0;
    long long leverPass = 0;
    std::array<int, 6> leverFlags{};  // BonusFlags[1..6] as the lottery left them
    long long medals = 0;             // as a machine starting with kHeldMedals would show
};

void writeTraceGame(std::ostream& out, const TracedGame& traced, const GameState& g,
                    const LineEvaluation& lines, int total);

}  // namespace velmo::sim
