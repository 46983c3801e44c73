// Adding a machine's day, or another part of the same cell, to a cell's totals.
#include "sim/cell_totals.h"

#include <algorithm>

namespace velmo::sim {

// The day becomes the totals of a single machine and goes through merge, so the rules for summing
// and taking maxima stand in one place. A new field has to be filled here and combined there, or
// it stays at its starting value.
void CellTotals::add(const MachineStats& machine) {
    CellTotals one;
    one.machines = 1;
    one.games = machine.games;
    one.bet = machine.bet;
    one.paid = machine.paid;
    one.bigBonuses = machine.bigBonuses;
    one.regularBonuses = machine.regularBonuses;
    one.smallWins = machine.smallWins;
    one.bonusGaps = machine.bonusGaps;
    one.bonusGapGames = machine.bonusGapGames;
    one.longestWithoutBonus = machine.longestWithoutBonus;
    one.gaps = machine.gaps;
    // A machine that ends exactly even is not ahead.
    one.machinesAhead = machine.net() > 0 ? 1 : 0;
    one.bestStretchPaid = machine.bestStretchPaid;
    one.paidSquares = machine.paidSquares;
    one.dryWindows = machine.dryWindows;
    for (int d = 0; d < kDrySpellCount; ++d)
        one.windows[d] = windowsIn(machine.games, kDrySpellGames[d]);
    merge(one);
}

void CellTotals::merge(const CellTotals& other) {
    machines += other.machines;
    games += other.games;
    bet += other.bet;
    paid += other.paid;
    bigBonuses += other.bigBonuses;
    regularBonuses += other.regularBonuses;
    for (int kind = 0; kind < kSmallWinKinds; ++kind) smallWins[kind] += other.smallWins[kind];
    bonusGaps += other.bonusGaps;
    bonusGapGames += other.bonusGapGames;
    // A record of one machine's day, so the longer one stays; adding them would join droughts of
    // different machines.
    longestWithoutBonus = std::max(longestWithoutBonus, other.longestWithoutBonus);
    gaps.merge(other.gaps);
    machinesAhead += other.machinesAhead;
    for (int w = 0; w < kStretchCount; ++w) {
        // The start of -1 lies below any real payout, even 0, so it survives only while no machine
        // has completed the stretch.
        bestStretchPaid[w] = std::max(bestStretchPaid[w], other.bestStretchPaid[w]);
    }
    paidSquares += other.paidSquares;
    for (int d = 0; d < kDrySpellCount; ++d) {
        dryWindows[d] += other.dryWindows[d];
        windows[d] += other.windows[d];
    }
}

}  // namespace velmo::sim
