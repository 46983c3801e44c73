// How honest the estimator is, measured on held-out simulated machines (switched on at other
// seconds than the table's, with other players' timing): when it states a probability, how often
// that setting is the machine's, and how many games tell two settings apart.
#pragma once

#include <ostream>
#include <vector>

#include "analysis/likelihood_table.h"

namespace velmo::analysis {

// Held-out machines are switched on from here: for types 1 and 3 their second seeds (the
// seconds modulo 1000) are 500 and up, away from the table's 0 to 499.
inline constexpr int kHeldOutFirstSecond = 40500;

struct CalibrationPlan {
    int machines = 200;  // held-out machines per cell
    std::vector<long long> lengths = {1000, 4000, 8000};
    // The observation lengths tried for telling two settings apart.
    std::vector<long long> apartLengths = {250,  500,  1000, 1500,  2000,  3000,  4000,
                                           5000, 6000, 8000, 10000, 12000, 16000, 20000};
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
    int machineType = 0;
    int lower = 4, upper = 6;  // the two settings, each half of the prior
    bool smallWins = false;
    long long games = 0;  // the fewest games with 90% of machines told right; 0: more than tried
};

struct Calibration {
    int machines = 0;
    std::vector<ReliabilityRow> rows;
    std::vector<TellApart> apart;
};

Calibration calibrate(const LikelihoodTable& table, const CalibrationPlan& plan);

// The calibration as Markdown tables for the README.
void writeCalibration(std::ostream& out, const LikelihoodTable& table, const Calibration& c);

}  // namespace velmo::analysis
