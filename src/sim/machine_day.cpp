// A day's medal difference and bonuses, game by game.
#include "sim/machine_day.h"

#include <algorithm>

#include "payout/pay_table.h"

namespace velmo::sim {

void DayLog::gamePaid(long long game, int total, unsigned /*smallWins*/) {
    net_ += total - 3;
    // Game 1 sets both extremes, so a day that stays below its start keeps a negative highest, not
    // the initial 0.
    lowest_ = game == 1 ? net_ : std::min(lowest_, net_);
    highest_ = game == 1 ? net_ : std::max(highest_, net_);
    if (total != kBigBonusPay && total != kRegularBonusPay) return;
    // With lastBonus_ 0, a first bonus in game 40 has gap 40 and never counts as a streak.
    const long long gap = game - lastBonus_;
    bonuses_.push_back({game, total == kBigBonusPay, gap, lastBonus_ > 0 && gap <= kStreakGames});
    lastBonus_ = game;
}

void DayLog::moveInto(MachineDay& day) {
    day.lowest = lowest_;
    day.highest = highest_;
    day.bonuses = std::move(bonuses_);
    *this = DayLog();
}

}  // namespace velmo::sim
