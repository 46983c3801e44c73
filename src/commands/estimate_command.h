// `velmorantix estimate`: the setting of a machine from what an observer counted at it, with
// the likelihood table it needs (made once and cached) and its calibration.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/likelihood_table.h"
#include "analysis/posterior.h"

namespace velmo {

struct EstimateOptions {
    bool help = false;
    std::optional<long long> games;
    std::optional<int> big;
    std::optional<int> regular;
    std::array<std::optional<int>, analysis::kGroups> smallWins;
    std::vector<int> machineTypes{1, 2, 3};  // all three: the type is not known
    std::array<double, 6> prior{1, 1, 1, 1, 1, 1};
    analysis::TableSize table;
    std::string tableFile;  // a table made before, in place of the cached one
    int threads = 0;        // 0: one per core
    bool json = false;
    int tableMachines = 200;  // as given; copied into `table`
    long long tableGames = 20000;
    int heldOut = 200;  // calibrate's held-out machines a cell
};

struct ParsedEstimate {
    EstimateOptions options;
    std::string error;
};

// The arguments after "estimate".
ParsedEstimate parseEstimateArguments(const std::vector<std::string>& arguments);

// The text estimate --help prints, and the man page's section on estimate, from one table.
std::string estimateUsageText();
std::string estimateManSection();

// The posterior as a short Markdown table and a line of what it means, or as JSON.
void writeEstimate(std::ostream& out, const EstimateOptions& o,
                   const analysis::SettingEstimate& estimate, long long windows);
void writeEstimateJson(std::ostream& out, const EstimateOptions& o,
                       const analysis::SettingEstimate& estimate);

// Runs `estimate`, `estimate make-table` or `estimate calibrate`. Exit status 0, or 2 for bad
// arguments or counts, or a table that cannot be read or written.
int runEstimateCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err);

}  // namespace velmo
