// The payout-ratio table: one row per cell as a Markdown table, or the same figures as JSON.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/cell_summary.h"
#include "sim/player.h"

namespace velmo::sim {

struct TableHeading {
    long long machines = 0;  // a cell's machines, where every cell has as many
    long long games = 0;
    int firstSecond = 0;
    // Each cell plays every distinct machine of its type once (--machines all).
    bool everyDistinctMachine = false;
    // Who played the machines; none for every player side by side.
    std::optional<Player> player = Player::demo;
};

// A figure with this many decimals, as the tables print them.
std::string fixedText(double value, int decimals);
// A figure in ten significant digits, as the JSON and the spreadsheet's lines give it.
std::string jsonNumber(double value);

// The heading's three sentences, the machines a cell and the games, when the machines were
// switched on and who played them, joined by `between`, and an empty line. Where the types have
// different numbers of machines a cell it gives each type's.
void writeHeading(std::ostream& out, const TableHeading& heading,
                  const std::vector<CellSummary>& cells, const char* between);

void writeTable(std::ostream& out, const TableHeading& heading,
                const std::vector<CellSummary>& cells);
void writeJson(std::ostream& out, const TableHeading& heading,
               const std::vector<CellSummary>& cells);

}  // namespace velmo::sim
