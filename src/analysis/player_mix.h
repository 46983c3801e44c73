// The likelihood of a day's counts when the player is not known for sure: each player's
// likelihood weighed by that player's prior weight. A hall machine's days are each played by
// whoever sits at it, so every day is weighed on its own.
#pragma once

#include <memory>
#include <vector>

#include "analysis/likelihood.h"

namespace velmo::analysis {

class PlayerMix : public CountsLikelihood {
public:
    // A model of every table for days of each of `lengths` games, made on `threads` threads, for
    // the machine types asked.
    PlayerMix(std::vector<WeighedTable> tables, std::vector<long long> lengths, int threads = 1,
              const std::vector<int>& machineTypes = {1, 2, 3});

    double logLikelihood(int machineType, int setting, const Observation& o) const override;
    // The ratio the cell pays the players, weighed as they are.
    double payoutRatio(int machineType, int setting) const override;
    // The model of table `player` for days of `games` games (one of the lengths).
    const LikelihoodModel& model(std::size_t player, long long games) const;

private:
    std::vector<WeighedTable> tables_;
    std::vector<double> logWeights_;
    std::vector<long long> lengths_;                        // sorted, each once
    std::vector<std::unique_ptr<LikelihoodModel>> models_;  // by player, then length
};

}  // namespace velmo::analysis
