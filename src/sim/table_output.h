// The payout-ratio table: one row per cell as a Markdown table, or the same figures as JSON.
#pragma once

#include <ostream>
#include <vector>

#include "sim/cell_summary.h"

namespace velmo::sim {

struct TableHeading {
    long long machines = 0;
    long long games = 0;
    int firstSecond = 0;
};

void writeTable(std::ostream& out, const TableHeading& heading,
                const std::vector<CellSummary>& cells);
void writeJson(std::ostream& out, const TableHeading& heading,
               const std::vector<CellSummary>& cells);

}  // namespace velmo::sim
