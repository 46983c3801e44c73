// What one simulated machine's day gives: medals bet and paid, bonuses, small wins, the games
// between bonuses and the best stretches.
#pragma once

#include <array>
#include <optional>

#include "sim/bonus_gaps.h"
#include "sim/dry_spells.h"
#include "sim/invariants.h"
#include "sim/stretch_windows.h"

namespace velmo::sim {

// The small wins by the combination on the line: 3-3-3, 4-4-4, 5-5-5, 6-6-6, 7-7-any, 7-any.
enum SmallWin { kThrees, kFours, kFives, kSixes, kSevenPair, kSeven, kSmallWinKinds };

struct MachineStats {
    long long games = 0;
    long long bet = 0;
    long long paid = 0;
    long long bigBonuses = 0;      // games paying 365
    long long regularBonuses = 0;  // games paying 90
    // Games in which that combination lay on at least one line.
    std::array<long long, kSmallWinKinds> smallWins{};
    // Games up to and including each bonus game since the one before (or the start of the day).
    long long bonusGaps = 0;
    long long bonusGapGames = 0;
    // The most games without a bonus, the stretch still open at the end of the day included.
    long long longestWithoutBonus = 0;
    // The gaps from one bonus game to the next, and the streaks.
    BonusGaps gaps;
    std::array<long long, kStretchCount> bestStretchPaid{-1, -1, -1};
    // The spread of a game's pay and the windows of 100, 300, 500 and 1,000 games of the day
    // without a bonus game.
    long long paidSquares = 0;  // the sum of every game's pay squared
    std::array<long long, kDrySpellCount> dryWindows{};

    // A soak run's first breach and the game after which it was found (1-based).
    std::optional<InvariantBreach> breach;
    long long breachGame = 0;

    // The medals left to the player: paid minus bet.
    long long net() const { return paid - bet; }
};

}  // namespace velmo::sim
