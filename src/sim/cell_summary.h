// The figures a cell's row shows, worked out from its totals: the payout ratio with its 95%
// confidence interval, "1 in N" for every bonus and small win, and the best stretches.
#pragma once

#include <array>
#include <optional>

#include "sim/percentiles.h"
#include "sim/simulation_run.h"

namespace velmo::sim {

struct StretchFigure {
    int games = 0;
    bool measured = false;   // false when a machine's day is shorter than the stretch
    double bestRatio = 0.0;  // paid / bet over the best stretch of any machine
    double limitRatio = 0.0;
    bool withinLimit = true;
};

struct CellSummary {
    Cell cell;
    CellTotals totals;
    double ratio = 0.0;  // paid / bet
    // The interval from the spread of the machines' own ratios; none for a single machine.
    std::optional<std::array<double, 2>> ratioInterval;
    // Games per bonus or small win: games / count; none when it never came.
    std::optional<double> bigOneIn;
    std::optional<double> regularOneIn;
    std::array<std::optional<double>, kSmallWinKinds> smallWinOneIn;
    std::optional<double> meanGamesBetweenBonuses;
    double shareAhead = 0.0;  // machines that ended the day ahead / machines
    std::array<StretchFigure, kStretchCount> stretches;

    // How widely a day swings: a game's result (pay minus bet) and the day's medal difference.
    double gameDeviation = 0.0;    // the standard deviation of one game's result, in medals
    double volatilityIndex = 0.0;  // that times 1.645: the 90% volatility index
    // The share of windows of 100, 300, 500 and 1,000 consecutive games with no bonus game;
    // none when the day is shorter than the window.
    std::array<std::optional<double>, kDrySpellCount> chanceWithoutBonus;
    // The 5, 25, 50, 75 and 95% percentiles of the machines' medals at the end of the day.
    std::array<long long, kPercentileCount> dayDifference{};

    // The games from one bonus to the next: their percentiles and mean, and the chance that the
    // next bonus comes within 32 games of one, beside that of a memoryless machine with the
    // same mean gap (1 - (1 - 1/mean)^32); none without gaps or chances.
    std::array<std::optional<long long>, kPercentileCount> gapPercentiles;
    std::optional<double> meanGap;
    std::optional<double> streakChance;
    std::optional<double> memorylessStreakChance;
};

// `gamesPerMachine` is the day's length, which decides which stretches can be measured.
CellSummary summarizeCell(const CellResult& cell, long long gamesPerMachine);

// The names of the small wins as the table heads them: "3-3-3" ... "7".
const char* smallWinName(int kind);

}  // namespace velmo::sim
