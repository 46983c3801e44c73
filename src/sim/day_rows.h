// The rows of `simulate --days` and `--bonuses`: one line a machine's day, one line a bonus, as
// comma-separated values under a header row or as JSON lines, for pandas and R.
#pragma once

#include <string>
#include <vector>

#include "sim/machine_day.h"

namespace velmo::sim {

enum class RowForm { csv, jsonLines };

// JSON lines for a name ending in ".jsonl", else comma-separated values.
RowForm rowFormOf(const std::string& path);

// A column of whole numbers, with its name in the header row and the JSON lines' keys.
template <typename Row>
struct NumberColumn {
    const char* name;
    long long (*value)(const Row& row);
};

// The day's columns after type, setting and player (a word), in the order they are written.
const std::vector<NumberColumn<MachineDay>>& dayNumberColumns();
// A bonus's columns after type, setting and machine, then its kind ("big" or "regular") and
// whether it came in a streak.
const std::vector<NumberColumn<BonusGame>>& bonusNumberColumns();

// The header row of the comma-separated form; "" for JSON lines, which name every value.
std::string daysHeader(RowForm form);
std::string bonusesHeader(RowForm form);

// A machine's day row, and its bonus rows, each line ending in a newline.
void appendDayRow(std::string& out, const MachineDay& day, RowForm form);
void appendBonusRows(std::string& out, const MachineDay& day, RowForm form);

}  // namespace velmo::sim
