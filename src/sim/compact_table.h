// The table for a terminal: four short blocks that each fit 80 columns (ratios and bonuses,
// small wins by their symbols, the swings of a game and of a day), and the spreadsheet form of
// every figure.
#pragma once

#include <ostream>
#include <vector>

#include "sim/cell_summary.h"
#include "sim/table_output.h"

namespace velmo::sim {

void writeCompactTable(std::ostream& out, const TableHeading& heading,
                       const std::vector<CellSummary>& cells);

// One head line and one line per cell, the player first, then every figure of the wide table and
// the swings, plain numbers with no units; a figure that does not exist is an empty field.
void writeCsv(std::ostream& out, const std::vector<CellSummary>& cells, Player player,
              bool withHead = true);

}  // namespace velmo::sim
