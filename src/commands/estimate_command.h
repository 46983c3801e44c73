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
#include "analysis/telling_apart.h"

namespace velmo {

struct EstimateOptions {
    bool help = false;
    std::optional<long long> games;
    std::optional<int> big;
    std::optional<int> regular;
    std::array<std::optional<int>, analysis::kGroups> smallWins;
    std::vector<int> machineTypes{1, 2, 3};  // all three: the type is not known
    std::array<double, 6> prior{1, 1, 1, 1, 1, 1};
    // The player is not known: the players a hall has, people at the keys (manual, skilled),
    // weighed by playerPrior in sim::kPlayers' order; or one player named.
    bool anyPlayer = true;
    sim::Player player = sim::Player::manual;
    std::array<double, 4> playerPrior{0, 1, 1, 0};
    bool playerGiven = false;
    bool playerPriorGiven = false;
    std::vector<analysis::Observation> days;  // --day, in order
    std::string daysFile;
    analysis::TableSize table;  // its player is set for each table loaded
    std::string tableFile;      // a table made before, in place of the cached one
    int threads = 0;            // 0: one per core
    bool json = false;
    int tableMachines = 200;  // as given; copied into `table`
    long long tableGames = 20000;
    int heldOut = 200;  // calibrate's held-out machines a cell
};

struct ParsedEstimate {
    EstimateOptions options;
    std::vector<std::string> operands;  // compare's two settings
    std::string error;
};

// The players assumed, with their weights: the one named, or the prior's players.
std::vector<std::pair<sim::Player, double>> assumedPlayers(const EstimateOptions& o);

// The arguments after "estimate" (with `operands`, after "estimate compare").
ParsedEstimate parseEstimateArguments(const std::vector<std::string>& arguments,
                                      bool operands = false);

// The text estimate --help prints, and the man page's section on estimate, from one table.
std::string estimateUsageText();
std::string estimateManSection();

// The posterior as a short Markdown table and a line of what it means, or as JSON.
// `days` are the observed days: the --games one first, then --day's and the file's.
void writeEstimate(std::ostream& out, const EstimateOptions& o,
                   const std::vector<analysis::Observation>& days,
                   const analysis::SettingEstimate& estimate, long long windows);
void writeEstimateJson(std::ostream& out, const EstimateOptions& o,
                       const std::vector<analysis::Observation>& days,
                       const analysis::SettingEstimate& estimate);

// The games that tell two settings apart, for each type asked, as a sentence and a table of the
// lengths tried, or as JSON. `players` names the players assumed.
void writeCompare(std::ostream& out, const std::string& players,
                  const std::vector<analysis::TellingApart>& answers, int machines);
void writeCompareJson(std::ostream& out, const std::string& players,
                      const std::vector<analysis::TellingApart>& answers, int machines);

// Runs `estimate`, `estimate make-table`, `estimate calibrate` or `estimate compare A B`. Exit
// status 0, or 2 for bad arguments or counts, or a table that cannot be read or written.
int runEstimateCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err);

}  // namespace velmo
