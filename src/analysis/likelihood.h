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

// The big and regular bonuses in the table's windows of `games` games of one cell, as each
// count's chances: a Poisson count of the windows' mean where they spread no wider than a
// Poisson count does (within what their number can tell), else a negative binomial of the
// measured spread, as bonuses that come in clusters give. The windows show the two counts
// uncorrelated, so their chances multiply.
class BonusCounts {
public:
    BonusCounts() = default;  // no windows: every count impossible
    BonusCounts(const CellDays& cell, long long games);

    double logLikelihood(int big, int regular) const;
    long long windows() const { return windows_; }
    // The count's mean and its variance over its mean (1: a Poisson count), 0 big, 1 regular.
    double mean(int which) const { return counts_[static_cast<std::size_t>(which)].mean; }
    double spread(int which) const { return counts_[static_cast<std::size_t>(which)].spread; }

private:
    struct Count {
        double mean = 0;
        double spread = 1;
        // The negative binomial's size r = mean / (spread - 1), with the terms that do not
        // depend on the count.
        double size = 0, logNorm = 0, logStep = 0;
        double logLikelihood(int k) const;
    };

    long long windows_ = 0;
    std::array<Count, 2> counts_{};
};

// The longest observation the table's days can judge.
long long longestObservation(const LikelihoodTable& table);

// The log-likelihood of the observed small wins at one cell.
double smallWinLogLikelihood(const CellDays& cell, const Observation& o);

// A player's table and the weight of that player before looking (not normalised).
struct WeighedTable {
    const LikelihoodTable* table = nullptr;
    double weight = 1;
};

// A likelihood of one day's observed counts at each cell, and the payout ratio each cell gives
// the players it assumes.
class CountsLikelihood {
public:
    virtual ~CountsLikelihood() = default;
    virtual double logLikelihood(int machineType, int setting, const Observation& o) const = 0;
    virtual double payoutRatio(int machineType, int setting) const = 0;
};

// Every cell's likelihood model for observations of one length (o.games is that length), of
// the machine types asked (the others' cells judge every count impossible).
class LikelihoodModel : public CountsLikelihood {
public:
    LikelihoodModel(const LikelihoodTable& table, long long games,
                    const std::vector<int>& machineTypes = {1, 2, 3});

    double logLikelihood(int machineType, int setting, const Observation& o) const override;
    double payoutRatio(int machineType, int setting) const override {
        return table_.cell(machineType, setting).ratio();
    }
    long long games() const { return games_; }
    const BonusCounts& bonusCounts(int machineType, int setting) const {
        return bonuses_[static_cast<std::size_t>((machineType - 1) * 6 + setting - 1)];
    }

private:
    const LikelihoodTable& table_;
    long long games_ = 0;
    std::vector<BonusCounts> bonuses_;
};

// The textbook likelihoods, for comparison: each bonus count binomial (or Poisson) with the
// cell's rate over all the table's games, as if bonuses came one game independently of the
// next. With several players' tables, the rate is the players' weighed mean.
class RateLikelihood : public CountsLikelihood {
public:
    enum class Kind { binomial, poisson };
    RateLikelihood(std::vector<WeighedTable> tables, Kind kind);
    RateLikelihood(const LikelihoodTable& table, Kind kind) : RateLikelihood({{&table, 1}}, kind) {}

    double logLikelihood(int machineType, int setting, const Observation& o) const override;
    double payoutRatio(int machineType, int setting) const override;

private:
    Kind kind_;
    std::vector<std::array<double, 2>> rates_;  // big and regular bonuses a game, by cell
    std::vector<double> ratios_;
};

}  // namespace velmo::analysis
