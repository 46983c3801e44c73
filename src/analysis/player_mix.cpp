// One model a player and length, made beside each other; the players' likelihoods summed in
// logarithms.
#include "analysis/player_mix.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace velmo::analysis {

// The models fill a grid, one row a table and one column a length, which model() and
// logLikelihood() index later. The lengths are sorted and made unique first, because model() finds
// a column by binary search and the row width is their count.
PlayerMix::PlayerMix(std::vector<WeighedTable> tables, std::vector<long long> lengths, int threads,
                     const std::vector<int>& machineTypes)
    : tables_(std::move(tables)), lengths_(std::move(lengths)) {
    std::sort(lengths_.begin(), lengths_.end());
    lengths_.erase(std::unique(lengths_.begin(), lengths_.end()), lengths_.end());
    double total = 0;
    for (const WeighedTable& t : tables_) total += t.weight;
    // The weights need not sum to 1: weights 3 and 1 become log 0.75 and log 0.25. A weight of
    // zero becomes minus infinity, which logLikelihood() skips.
    for (const WeighedTable& t : tables_)
        logWeights_.push_back(t.weight > 0 ? std::log(t.weight / total) : -INFINITY);
    // Sized before any thread starts, so that each thread writes its own slots and the vector
    // never moves under it.
    models_.resize(tables_.size() * lengths_.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The shared counter hands each slot to one thread. With 3 lengths, slot 5 is table 1 and
        // length 2.
        for (std::size_t k = next++; k < models_.size(); k = next++)
            models_[k] = std::make_unique<LikelihoodModel>(
                *tables_[k / lengths_.size()].table, lengths_[k % lengths_.size()], machineTypes);
    };
    std::vector<std::thread> workers;
    const std::size_t count = std::min<std::size_t>(std::max(1, threads), models_.size());
    // The count starts at 1 because the calling thread works too.
    for (std::size_t t = 1; t < count; ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
}

const LikelihoodModel& PlayerMix::model(std::size_t player, long long games) const {
    const auto at = std::lower_bound(lengths_.begin(), lengths_.end(), games);
    // The search gives the first length not below the one asked, so a near length must be refused
    // here.
    if (at == lengths_.end() || *at != games)
        throw std::logic_error("no likelihood model for days of this length");
    return *models_[player * lengths_.size() + static_cast<std::size_t>(at - lengths_.begin())];
}

double PlayerMix::logLikelihood(int machineType, int setting, const Observation& o) const {
    std::vector<double> terms;
    double top = -INFINITY;
    for (std::size_t p = 0; p < tables_.size(); ++p) {
        if (!std::isfinite(logWeights_[p])) continue;
        terms.push_back(logWeights_[p] + model(p, o.games).logLikelihood(machineType, setting, o));
        top = std::max(top, terms.back());
    }
    // With no finite term the sum below would take infinity from infinity and give NaN.
    if (!std::isfinite(top)) return top;
    double sum = 0;
    // Scaling by the largest term keeps exp() from underflowing: terms -1000 and -1001 sum to
    // 1.368, which gives -999.69.
    for (double t : terms) sum += std::exp(t - top);
    return top + std::log(sum);
}

double PlayerMix::payoutRatio(int machineType, int setting) const {
    double total = 0, ratio = 0;
    for (const WeighedTable& t : tables_) {
        total += t.weight;
        ratio += t.weight * t.table->cell(machineType, setting).ratio();
    }
    return total > 0 ? ratio / total : 0;
}

}  // namespace velmo::analysis
