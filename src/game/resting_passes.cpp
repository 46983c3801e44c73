// Resting passes: learning their cost from the passes played, then playing the rest at once.
#include "game/resting_passes.h"

#include <algorithm>
#include <limits>

#include "core/host.h"
#include "game/quiet_passes.h"

namespace velmo {
namespace {

// The clock is left this far from its end: it counts nanoseconds for some 146 years.
constexpr Nanoseconds kClockCeiling = std::numeric_limits<Nanoseconds>::max() / 2;

bool atRest(const Machine& g) {
    const auto& state = g.ReelState;
    return g.host.clock && g.host.events && state[1] == 1 && state[2] == 1 && state[3] == 1 &&
           g.PayoutDone == 1 && g.AutoDemo == 0;
}

}  // namespace

void RestingPasses::before(const Machine& g) {
    atRest_ = atRest(g);
    if (!atRest_) return;
    reachLamp_ = g.ReachLamp;
    start_ = g.host.clock->now();
}

void RestingPasses::after(const Machine& g) {
    // A pass that lit the bonus lamp draws differently from the next: it does not count.
    if (!atRest_ || !atRest(g) || g.ReachLamp != reachLamp_) {
        alike_ = 0;
        return;
    }
    const Nanoseconds cost = g.host.clock->now() - start_;
    alike_ = alike_ > 0 && cost == cost_ ? std::min(alike_ + 1, 2) : 1;
    cost_ = cost;
}

long long RestingPasses::skip(Machine& g, long long budget,
                              const std::atomic<bool>* stopRequested) {
    if (alike_ < 2 || !atRest(g) || g.ReachLamp != reachLamp_) return 0;
    if (stopRequested) {
        if (stopRequested->load()) return 0;
        budget = std::min(budget, kStopCheckPasses);
    }
    const Nanoseconds now = g.host.clock->now();
    if (cost_ > 0)
        budget =
            std::min<long long>(budget, (kClockCeiling - std::min(now, kClockCeiling)) / cost_);
    const long long passes = playKeylessPasses(g, budget);
    if (passes > 0) g.host.clock->charge(passes * cost_);
    return passes;
}

}  // namespace velmo
