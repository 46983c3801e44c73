// The players' runs are the single player's runs, one after another, so each column is the same
// figure a run of that player alone gives.
#include "sim/players_table.h"

#include <sstream>
#include <string>

#include "sim/compact_table.h"
#include "sim/text_columns.h"

namespace velmo::sim {
namespace {

std::string ratioText(const CellSummary& s) {
    if (!s.ratioInterval) return fixedText(100.0 * s.ratio, 2) + "%";
    // The margin is the upper end less the ratio, which stands for both sides: a ratio of 0.95
    // with upper end 0.962 gives 95.00 ± 1.20.
    const double margin = (*s.ratioInterval)[1] - s.ratio;
    return fixedText(100.0 * s.ratio, 2) + " ± " + fixedText(100.0 * margin, 2);
}

}  // namespace

std::vector<PlayerRun> runEveryPlayer(SimulationPlan plan, long long gamesPerMachine) {
    std::vector<PlayerRun> runs;
    for (const Player player : kPlayers) {
        // The plan is this function's own copy and only its player changes between runs, so every
        // run covers the same cells in the same order, which writePlayersCompact relies on.
        plan.player = player;
        const SimulationResult result = runSimulation(plan);
        PlayerRun run{player, {}, result.breaches};
        for (const CellResult& cell : result.cells)
            run.cells.push_back(summarizeCell(cell, gamesPerMachine));
        runs.push_back(std::move(run));
    }
    return runs;
}

void writePlayersCompact(std::ostream& out, const TableHeading& heading,
                         const std::vector<PlayerRun>& runs) {
    // The heading and the rows below are taken from the first run, so there must be one.
    if (runs.empty()) return;
    TableHeading every = heading;
    // The table covers several players, so the heading must not name a single one.
    every.player = std::nullopt;
    writeHeading(out, every, runs.front().cells, "\n");
    out << "Payout ratio (%) of each player with its 95% interval:\n";
    std::vector<std::string> head = {"type", "set"};
    for (const PlayerRun& run : runs) head.push_back(playerName(run.player));
    TextColumns table(head);
    for (std::size_t c = 0; c < runs.front().cells.size(); ++c) {
        const Cell cell = runs.front().cells[c].cell;
        std::vector<std::string> row = {std::to_string(cell.machineType),
                                        std::to_string(cell.setting)};
        // The row index comes from the first run and is used in each of the others; a run with
        // fewer cells would be read past its end.
        for (const PlayerRun& run : runs) row.push_back(ratioText(run.cells[c]));
        table.addRow(row);
    }
    table.write(out);
}

void writePlayersCsv(std::ostream& out, const std::vector<PlayerRun>& runs) {
    for (std::size_t i = 0; i < runs.size(); ++i)
        writeCsv(out, runs[i].cells, runs[i].player, i == 0);
}

void writePlayersJson(std::ostream& out, const TableHeading& heading,
                      const std::vector<PlayerRun>& runs) {
    out << "{\"players\":[";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The player's own table, which names its player first.
        TableHeading own = heading;
        own.player = runs[i].player;
        // The table goes through a string so that its closing newlines can be cut before the comma
        // or bracket that follows.
        std::ostringstream table;
        writeJson(table, own, runs[i].cells);
        std::string text = table.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // The comma comes before every table but the first, so no runs at all still give a valid
        // empty array.
        out << (i ? "," : "") << text;
    }
    out << "]}\n";
}

}  // namespace velmo::sim
