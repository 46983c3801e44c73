// The games from one bonus game to the next on the same machine, counted by length, and the
// streaks a player hopes for: a bonus followed by the next within kStreakGames games.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace velmo::sim {

inline constexpr int kStreakGames = 32;
// The histogram the tables give: bins of 32 games up to 1024, then one for every longer gap.
inline constexpr int kGapBinGames = 32;
inline constexpr int kGapBins = 33;

class BonusGaps {
public:
    // A bonus game at `game` (from 1) of a day `dayGames` long, the last one before it at
    // `previous` (0 for none).
    void bonusAt(long long game, long long previous, long long dayGames);
    // Adding another machine's or part's counts: sums only, so any order gives the same.
    void merge(const BonusGaps& other);
    // Read back from a part's file: `count` gaps of `games` games each.
    void addGaps(long long games, long long count);

    long long gaps() const { return gaps_; }
    long long gapGames() const { return gapGames_; }
    // The gaps by length: entry g is how many were g games long.
    const std::vector<long long>& byLength() const { return byLength_; }
    // The smallest gap with at least `percent` of the gaps at or below it; none without gaps.
    std::optional<long long> percentile(int percent) const;
    std::array<long long, kGapBins> histogram() const;

    // Bonuses with the kStreakGames games after them all in the day, and those of them with the
    // next bonus among those games: the chance of a streak.
    long long streakChances = 0;
    long long streaks = 0;

private:
    std::vector<long long> byLength_;
    long long gaps_ = 0;
    long long gapGames_ = 0;
};

}  // namespace velmo::sim
