// The counts of one cell (machine type and setting) summed over its machines. Sums and maxima of
// whole numbers only, so any order of adding gives the same totals.
#pragma once

#include <array>

#include "sim/machine_stats.h"

namespace velmo::sim {

struct CellTotals {
    long long machines = 0;
    long long games = 0;
    long long bet = 0;
    long long paid = 0;
    long long bigBonuses = 0;
    long long regularBonuses = 0;
    std::array<long long, kSmallWinKinds> smallWins{};
    long long bonusGaps = 0;
    long long bonusGapGames = 0;
    long long longestWithoutBonus = 0;
    BonusGaps gaps;               // between one bonus game and the next on the same machine
    long long machinesAhead = 0;  // machines that paid out more than they took in
    std::array<long long, kStretchCount> bestStretchPaid{-1, -1, -1};
    long long paidSquares = 0;
    std::array<long long, kDrySpellCount> dryWindows{};  // windows without a bonus game
    std::array<long long, kDrySpellCount> windows{};     // every window of the machines' days

    void add(const MachineStats& machine);
    void merge(const CellTotals& other);
};

}  // namespace velmo::sim
