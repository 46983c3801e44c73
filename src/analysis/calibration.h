// How honest the estimator is, measured on held-out simulated machines (switched on at other
// seconds than the table's, with other players' timing): when it states a probability, how often
// that setting is the machine's, and how many games tell two settings apart.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis/likelihood.h"
#include "analysis/telling_apart.h"

namespace velmo::analysis {

// Held-out machines are switched on from here: for types 1 and 3 their second seeds (the
// seconds modulo 1000) are 500 and up, away from the table's 0 to 499.
inline constexpr int kHeldOutFirstSecond = 40500;

struct CalibrationPlan {
    int machines = 200;  // held-out machines per cell, shared by the players by their weights
    std::vector<long long> lengths = {1000, 4000, 8000};
    long long apartLongest = 20000;  // the longest observation tried for telling settings apart
    int threads = 1;
};

struct ReliabilityBin {
    long long statements = 0;  // (machine, setting) pairs whose posterior fell in the bin
    double stated = 0;         // their mean posterior
    double true_ = 0;          // the share of them that were the machine's setting
};

struct ReliabilityRow {
    int machineType = 0;  // 0: the type not known
    long long games = 0;
    bool smallWins = false;            // the small wins counted besides the bonuses
    bool binomial = false;             // the textbook binomial likelihood in place of the table's
    std::vector<ReliabilityBin> bins;  // 0-10%, 10-20%, ... 90-100%
    double calibrationError = 0;       // the statements' mean distance of stated from true
    double rightShare = 0;             // machines whose most likely setting was theirs
};

struct TellApart {
    TellingApart pair;
    bool smallWins = false;
};

// The log score of the held-out days of one type: the mean log posterior of each day's own
// cell, by the table's likelihoods and by the plain Poisson estimator, with standard errors.
struct LogScoreRow {
    int machineType = 0;  // the days' type; 0: the days of all three
    bool typeKnown = true;
    long long games = 0;
    long long days = 0;
    double table = 0, poisson = 0;
    double tableError = 0, poissonError = 0;
    double gainError = 0;  // of table - poisson, day by day
};

struct Calibration {
    int machines = 0;
    std::vector<WeighedTable> players;
    std::vector<ReliabilityRow> rows;
    std::vector<LogScoreRow> scores;
    std::vector<TellApart> apart;
};

// Held-out days of `machines` machines a cell, shared by the players by their weights: for
// every cell, each player's days in turn.
std::vector<std::vector<ObservedDay>> heldOutDays(const std::vector<WeighedTable>& players,
                                                  const std::vector<sim::Cell>& cells, int machines,
                                                  long long games, int threads);

Calibration calibrate(const std::vector<WeighedTable>& players, const CalibrationPlan& plan);

// The players and their weights as words: "manual and skilled, equal", "demo".
std::string playersText(const std::vector<WeighedTable>& players);

// The calibration as Markdown tables for the README.
void writeCalibration(std::ostream& out, const Calibration& c);

}  // namespace velmo::analysis
