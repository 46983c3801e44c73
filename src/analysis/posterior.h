// The posterior over the settings (and the machine types, when the type is not known) of what
// an observer counted, with the payout ratio each setting gives and the one to expect.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/likelihood.h"

namespace velmo::analysis {

struct EstimateQuestion {
    Observation observed;
    // Further days of the same machine: independent of the first given the setting, so their
    // log-likelihoods add.
    std::vector<Observation> moreDays;
    std::vector<int> machineTypes;  // one, or all three when the type is unknown
    std::array<double, 6> settingWeights{1, 1, 1, 1, 1, 1};  // the prior, not normalised
};

struct CandidateSetting {
    sim::Cell cell;
    double prior = 0;
    double posterior = 0;
    double ratio = 0;  // the cell's payout ratio for the players assumed
};

struct SettingEstimate {
    std::vector<CandidateSetting> candidates;  // by type, then setting
    double expectedRatio = 0;                  // the ratios weighed by the posterior
    double chanceAhead = 0;            // the posterior of the settings paying more than 100%
    std::vector<sim::Cell> likelySet;  // the fewest cells that together hold 90% or more
    double likelySetPosterior = 0;
    // True when no table day came near the counts of one of the observed days: the posterior
    // then rests on the kernel's tails alone.
    bool farFromEveryDay = false;
};

// Refusal of counts no machine can show: an empty text when they are possible. `longest` is the
// longest observation the table can judge.
[[nodiscard]] std::string checkObservation(const Observation& o, long long longest);

SettingEstimate estimateSetting(const CountsLikelihood& model, const EstimateQuestion& question);
// The same; the table is not needed, as the model knows each cell's payout ratio.
inline SettingEstimate estimateSetting(const CountsLikelihood& model, const LikelihoodTable&,
                                       const EstimateQuestion& question) {
    return estimateSetting(model, question);
}

// The games of the whole observation.
long long observedGames(const EstimateQuestion& question);

}  // namespace velmo::analysis
