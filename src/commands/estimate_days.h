// The days of one machine given to estimate: `--day GAMES,BIG,REGULAR` and a CSV file of days
// with a header row (as `simulate --days` writes), read by the columns games, big and regular.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/likelihood.h"

namespace velmo {

// "8000,40,36": a day's games, big and regular bonuses; nothing when it is not that.
std::optional<analysis::Observation> dayCounts(const std::string& text);

// Every row of the file as a day, or the reason it cannot be read ("line 3 has 4 fields, the
// header 16", "no column named big").
struct DaysRead {
    std::vector<analysis::Observation> days;
    std::string error;
};
DaysRead readDaysCsv(std::istream& in);

}  // namespace velmo
