// The waits for a bonus a player fears: how many windows of 100, 300, 500 and 1,000 consecutive
// games of a day hold no bonus game at all.
#pragma once

#include <array>

namespace velmo::sim {

inline constexpr int kDrySpellCount = 4;
inline constexpr std::array<int, kDrySpellCount> kDrySpellGames = {100, 300, 500, 1000};

// The windows of `window` consecutive games that fit in a run of `games` games.
inline long long windowsIn(long long games, int window) {
    return games >= window ? games - window + 1 : 0;
}

}  // namespace velmo::sim
