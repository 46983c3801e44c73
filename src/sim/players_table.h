// Every player on the same machines, side by side: each player's payout ratio per cell, in the
// compact table, the spreadsheet's lines or JSON, each naming its player.
#pragma once

#include <ostream>
#include <vector>

#include "sim/cell_summary.h"
#include "sim/player.h"
#include "sim/simulation_run.h"
#include "sim/table_output.h"

namespace velmo::sim {

struct PlayerRun {
    Player player = Player::demo;
    std::vector<CellSummary> cells;  // in the plan's order
    std::vector<MachineBreach> breaches;
};

// The plan played by each of the four players in turn.
std::vector<PlayerRun> runEveryPlayer(SimulationPlan plan, long long gamesPerMachine);

// A row per cell, a column per player: the ratio and its 95% margin; fits 80 columns.
void writePlayersCompact(std::ostream& out, const TableHeading& heading,
                         const std::vector<PlayerRun>& runs);
// The spreadsheet's lines of every player, a "player" field first.
void writePlayersCsv(std::ostream& out, const std::vector<PlayerRun>& runs);
// {"players":[{"player":"demo", ...that player's table...}, ...]}
void writePlayersJson(std::ostream& out, const TableHeading& heading,
                      const std::vector<PlayerRun>& runs);

}  // namespace velmo::sim
