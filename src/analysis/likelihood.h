// The likelihood of an observer's counts at a machine of one type and setting: for the bonuses
// the smoothed share of the table's windows of that many games with those counts, for each
// small win a count with the rate and spread measured on the same days.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "analysis/likelihood_table.h"

namespace velmo::analysis {

struct Observation {
    long long games = 0;
    int big = 0;
    int regular = 0;
    std::array<std::optional<int>, kGroups> smallWins;  // those the observer counted
};

// The joint counts of big and regular bonuses in the table's windows of `games` games of one
// cell, smoothed by a discrete Gaussian kernel in each count, since any one count the windows
// never showed is still possible.
class BonusCounts {
public:
    BonusCounts(const CellDays& cell, long long games);

    double logLikelihood(int big, int regular) const;
    long long windows() const { return windows_; }
    // The kernel's widths, in bonuses.
    double bigWidth() const { return width_[0]; }
    double regularWidth() const { return width_[1]; }

private:
    double directLog(int big, int regular) const;
    void smooth();
    double logKernel(int offset, int which) const {
        const double h = width_[static_cast<std::size_t>(which)];
        return -0.5 * offset * offset / (h * h) - logNorm_[static_cast<std::size_t>(which)];
    }

    long long windows_ = 0;
    std::array<double, 2> width_{};
    std::array<double, 2> logNorm_{};       // the log of each kernel's sum over every offset
    int bigSpan_ = 0, regularSpan_ = 0;     // the grid's size
    std::vector<double> counts_;            // windows with each (big, regular)
    std::vector<double> grid_;              // the smoothed probabilities
    std::vector<std::array<int, 3>> seen_;  // (big, regular, windows) of every pair seen
};

// The longest observation the table's days can judge.
long long longestObservation(const LikelihoodTable& table);

// The log-likelihood of the observed small wins at one cell.
double smallWinLogLikelihood(const CellDays& cell, const Observation& o);

// A likelihood of the observed counts at each cell.
class CountsLikelihood {
public:
    virtual ~CountsLikelihood() = default;
    virtual double logLikelihood(int machineType, int setting, const Observation& o) const = 0;
};

// Every cell's likelihood model for observations of one length.
class LikelihoodModel : public CountsLikelihood {
public:
    LikelihoodModel(const LikelihoodTable& table, long long games);

    double logLikelihood(int machineType, int setting, const Observation& o) const override;
    const BonusCounts& bonusCounts(int machineType, int setting) const {
        return bonuses_[static_cast<std::size_t>((machineType - 1) * 6 + setting - 1)];
    }

private:
    const LikelihoodTable& table_;
    std::vector<BonusCounts> bonuses_;
};

// The textbook likelihood, for comparison only: each bonus count binomial with the cell's rate
// over all the table's games, as if bonuses came one game independently of the next.
class BinomialLikelihood : public CountsLikelihood {
public:
    explicit BinomialLikelihood(const LikelihoodTable& table) : table_(table) {}
    double logLikelihood(int machineType, int setting, const Observation& o) const override;

private:
    const LikelihoodTable& table_;
};

}  // namespace velmo::analysis
