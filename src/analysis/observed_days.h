// Simulated days as an observer at the machine sees them: when each bonus came, and how many
// small wins of each kind the day had shown by every hundredth game.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/player.h"
#include "sim/simulation_run.h"

namespace velmo::analysis {

// The small wins an observer counts, as the pay table groups them: 3-3-3, 4-4-4, 5-5-5 or
// 6-6-6 (both pay 8), and the cherries (one or two on a line).
enum SmallWinGroup { kThreesGroup, kFoursGroup, kFivesGroup, kCherriesGroup, kGroups };

// The groups a game's small wins (bit k for the simulator's small win k) fall in.
unsigned smallWinGroups(unsigned smallWins);
const char* smallWinGroupName(int group);

// Small-win counts are kept at every kStepGames games of a day.
inline constexpr int kStepGames = 100;

struct ObservedDay {
    long long games = 0;
    long long bet = 0;
    long long paid = 0;
    std::vector<std::int32_t> bigGames;      // the game number (1-based) of each big bonus
    std::vector<std::int32_t> regularGames;  // and of each regular bonus
    // Games with each group's small win among the first kStepGames * i games, i = 0, 1, ...
    std::vector<std::array<std::int32_t, kGroups>> smallWinsBy;

    // Counts in games first+1 .. first+length.
    int bigIn(long long first, long long length) const;
    int regularIn(long long first, long long length) const;
};

struct DaysPlan {
    std::vector<sim::Cell> cells;
    int machines = 1;        // per cell
    long long games = 8000;  // per machine
    int firstSecond = 0;     // machine i of a cell is switched on at this + i seconds
    sim::Player player = sim::Player::demo;
    int threads = 1;
};

// Every machine's day, by cell and then machine: the same whatever the number of threads.
std::vector<std::vector<ObservedDay>> playObservedDays(const DaysPlan& plan);

}  // namespace velmo::analysis
