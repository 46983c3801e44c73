// Bayes' rule over the candidate cells, in logarithms so that long days do not underflow.
#include "analysis/posterior.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velmo::analysis {
namespace {

// Below this the observed counts are further from every day than any day is from the others.
constexpr double kFarLogLikelihood = -40.0;

}  // namespace

// The checks run from the game count to the bonuses to the small wins, and the first that fails
// gives the text. The later ones lean on the earlier: the room for small wins is worked out from
// bonus counts already known to fit in the games.
std::string checkObservation(const Observation& o, long long longest) {
    if (o.games < 1) return "the games played must be 1 or more, not " + std::to_string(o.games);
    if (o.games > longest) {
        return "the likelihood table's days are " + std::to_string(longest) +
               " games long, so it judges at most " + std::to_string(longest) + " games, not " +
               std::to_string(o.games);
    }
    if (o.big < 0 || o.regular < 0) return "a bonus count cannot be negative";
    // Widened before the addition, so that two large counts cannot overflow an int.
    const long long bonuses = static_cast<long long>(o.big) + o.regular;
    if (bonuses > o.games) {
        return std::to_string(bonuses) + " bonuses in " + std::to_string(o.games) +
               " games: a game pays at most one bonus";
    }
    for (int k = 0; k < kGroups; ++k) {
        // A group without a count is passed over, which is not the same as a count of zero. Of 100
        // games with 3 bonuses, each counted group may hold up to 97.
        if (!o.smallWins[k]) continue;
        const std::string name = smallWinGroupName(k);
        if (*o.smallWins[k] < 0) return "the count of " + name + " cannot be negative";
        // A bonus game pays the bonus alone, so it shows no small win.
        if (*o.smallWins[k] > o.games - bonuses) {
            return std::to_string(*o.smallWins[k]) + " games with " + name + " in " +
                   std::to_string(o.games) + " games of which " + std::to_string(bonuses) +
                   " paid a bonus: more than the games left";
        }
    }
    return "";
}

long long observedGames(const EstimateQuestion& question) {
    long long games = question.observed.games;
    for (const Observation& day : question.moreDays) games += day.games;
    return games;
}

// Each candidate's log prior and the log-likelihoods of all days are added, then scaled back to
// posteriors that sum to 1. The question needs at least one machine type and settings weights with
// a sum above zero, as both are divided by.
SettingEstimate estimateSetting(const CountsLikelihood& model, const EstimateQuestion& question) {
    SettingEstimate estimate;
    const double weights =
        std::accumulate(question.settingWeights.begin(), question.settingWeights.end(), 0.0);
    std::vector<double> logs;
    // The best cell's log-likelihood of each day: a day far from every cell's is flagged.
    std::vector<double> best(1 + question.moreDays.size(), -INFINITY);
    // Besides returning the log-likelihood, this keeps the best one seen for day d, so every day
    // has to go through it for the flag below to be right.
    const auto dayLog = [&](int type, int setting, const Observation& day, std::size_t d) {
        const double log = model.logLikelihood(type, setting, day);
        best[d] = std::max(best[d], log);
        return log;
    };
    for (int type : question.machineTypes) {
        for (int setting = 1; setting <= 6; ++setting) {
            CandidateSetting c;
            c.cell = {type, setting};
            // The types share the prior equally: with six equal weights and three types each cell
            // starts at 1/18.
            c.prior = question.settingWeights[static_cast<std::size_t>(setting - 1)] / weights /
                      static_cast<double>(question.machineTypes.size());
            c.ratio = model.payoutRatio(type, setting);
            double log = dayLog(type, setting, question.observed, 0);
            for (std::size_t d = 0; d < question.moreDays.size(); ++d)
                log += dayLog(type, setting, question.moreDays[d], d + 1);
            // A cell with no prior keeps its place in the list with a posterior of 0, so that a
            // setting can still be found by its position.
            logs.push_back(c.prior > 0 ? std::log(c.prior) + log : -INFINITY);
            estimate.candidates.push_back(c);
        }
    }
    // The worst day decides: best values of -5 and -60 raise the flag, though the first day fits
    // well.
    estimate.farFromEveryDay = *std::min_element(best.begin(), best.end()) < kFarLogLikelihood;
    const double top = *std::max_element(logs.begin(), logs.end());
    double total = 0;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        // Only differences from the top matter: logs of -900 and -902 give 1 and 0.135, which the
        // division by the total turns into 0.881 and 0.119.
        estimate.candidates[i].posterior = std::isfinite(logs[i]) ? std::exp(logs[i] - top) : 0.0;
        total += estimate.candidates[i].posterior;
    }
    std::vector<std::size_t> order(estimate.candidates.size());
    std::iota(order.begin(), order.end(), 0);
    for (CandidateSetting& c : estimate.candidates) {
        c.posterior /= total;
        estimate.expectedRatio += c.posterior * c.ratio;
        if (c.ratio > 1.0) estimate.chanceAhead += c.posterior;
    }
    // Indices are sorted and not the candidates, whose order by type and setting callers rely on.
    // Equal posteriors stay in that order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return estimate.candidates[a].posterior > estimate.candidates[b].posterior;
    });
    for (std::size_t i : order) {
        // Tested before adding, so the cell that crosses 90% is included: 0.6, 0.25 and 0.1 make a
        // set of three.
        if (estimate.likelySetPosterior >= 0.9) break;
        estimate.likelySet.push_back(estimate.candidates[i].cell);
        estimate.likelySetPosterior += estimate.candidates[i].posterior;
    }
    return estimate;
}

}  // namespace velmo::analysis
