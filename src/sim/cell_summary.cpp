// Ratios and rates; the spread is summed in machine order, so every run gives the same digits.
#include "sim/cell_summary.h"

#include <algorithm>
#include <cmath>

namespace velmo::sim {
namespace {

constexpr double kZ95 = 1.959963984540054;   // two-sided 95% of the normal distribution
constexpr double kZ90 = 1.6448536269514722;  // two-sided 90%: the volatility index's factor

// A count of zero gives no value rather than a division by zero; 1000 games with 4 bonuses give
// 250.0.
std::optional<double> oneIn(long long games, long long count) {
    if (count == 0) return std::nullopt;
    return static_cast<double>(games) / static_cast<double>(count);
}

// Every machine bets the same, so the cell's ratio is the mean of the machines' ratios and its
// standard error follows from their spread.
std::optional<std::array<double, 2>> ratioInterval(const CellResult& cell, double ratio) {
    const std::size_t n = cell.paidByMachine.size();
    // The spread is divided by n - 1 below, so a single machine has no interval, and a zero bet
    // would make every ratio a division by zero.
    if (n < 2 || cell.totals.bet == 0) return std::nullopt;
    const double betPerMachine = static_cast<double>(cell.totals.bet) / static_cast<double>(n);
    double squares = 0.0;
    for (long long paid : cell.paidByMachine) {
        const double deviation = static_cast<double>(paid) / betPerMachine - ratio;
        squares += deviation * deviation;
    }
    // The sample variance (over n - 1) divided by n is the variance of the mean. Two machines at
    // 0.9 and 1.1 around 1.0 give squares of 0.02, an error of 0.1 and an interval of 0.804 to
    // 1.196.
    const double standardError =
        std::sqrt(squares / static_cast<double>(n - 1) / static_cast<double>(n));
    return std::array<double, 2>{ratio - kZ95 * standardError, ratio + kZ95 * standardError};
}

StretchFigure stretchFigure(const CellTotals& totals, int stretch, long long gamesPerMachine) {
    StretchFigure figure;
    figure.games = kStretchGames[stretch];
    figure.limitRatio = kStretchLimitPercent[stretch] / 100.0;
    // A best stretch still at its starting -1 means no machine completed one, so it must not be
    // turned into a ratio.
    figure.measured = gamesPerMachine >= figure.games && totals.bestStretchPaid[stretch] >= 0;
    // The figure leaves here with bestRatio 0 and withinLimit true, so readers must look at
    // measured first.
    if (!figure.measured) return figure;
    // Each game bets 3 medals: 3600 paid over 400 games is 3600 / 1200 = 3.0, and a ratio equal to
    // the limit still passes.
    figure.bestRatio = static_cast<double>(totals.bestStretchPaid[stretch]) / (3.0 * figure.games);
    figure.withinLimit = figure.bestRatio <= figure.limitRatio;
    return figure;
}

// The variance of a game's pay is that of its result, since every game bets the same.
double gameDeviation(const CellTotals& t) {
    if (t.games == 0) return 0.0;
    const double games = static_cast<double>(t.games);
    const double mean = static_cast<double>(t.paid) / games;
    // Mean of the squares minus square of the mean: two games paying 0 and 6 give 36 / 2 - 3 * 3 =
    // 9, a deviation of 3.
    const double variance = static_cast<double>(t.paidSquares) / games - mean * mean;
    // Rounding can leave a variance near zero slightly negative, which would make the square root
    // NaN.
    return std::sqrt(std::max(0.0, variance));
}

void addSpread(CellSummary& s, const CellResult& cell) {
    const CellTotals& t = s.totals;
    s.gameDeviation = gameDeviation(t);
    s.volatilityIndex = kZ90 * s.gameDeviation;
    for (int d = 0; d < kDrySpellCount; ++d) {
        if (t.windows[d] > 0)
            s.chanceWithoutBonus[d] =
                static_cast<double>(t.dryWindows[d]) / static_cast<double>(t.windows[d]);
    }
    std::vector<long long> days;
    const long long n = static_cast<long long>(cell.paidByMachine.size());
    // The division is exact only while every machine bets the same; an empty cell takes 0 instead
    // of dividing by n.
    const long long betPerMachine = n == 0 ? 0 : t.bet / n;
    for (long long paid : cell.paidByMachine) days.push_back(paid - betPerMachine);
    s.dayDifference = fivePercentiles(std::move(days));
}

void addGaps(CellSummary& s) {
    const BonusGaps& gaps = s.totals.gaps;
    for (int i = 0; i < kPercentileCount; ++i)
        s.gapPercentiles[i] = gaps.percentile(kPercentiles[i]);
    s.meanGap = oneIn(gaps.gapGames(), gaps.gaps());
    if (gaps.streakChances > 0)
        s.streakChance =
            static_cast<double>(gaps.streaks) / static_cast<double>(gaps.streakChances);
    // Gaps below 1 are never counted, so the mean is at least 1 and the base stays within 0 to 1.
    // A mean of 200 gives 1 - 0.995^32, about 0.148.
    if (s.meanGap) s.memorylessStreakChance = 1.0 - std::pow(1.0 - 1.0 / *s.meanGap, kStreakGames);
}

}  // namespace

const char* smallWinName(int kind) {
    static const char* const names[kSmallWinKinds] = {"3-3-3", "4-4-4", "5-5-5",
                                                      "6-6-6", "7-7",   "7"};
    // The kind is used as an index unchecked, so it must be from 0 to kSmallWinKinds - 1.
    return names[kind];
}

CellSummary summarizeCell(const CellResult& cell, long long gamesPerMachine) {
    const CellTotals& t = cell.totals;
    CellSummary s;
    s.cell = cell.cell;
    // Set before addSpread and addGaps run, since both read the totals from the summary.
    s.totals = t;
    s.ratio = t.bet == 0 ? 0.0 : static_cast<double>(t.paid) / static_cast<double>(t.bet);
    s.ratioInterval = ratioInterval(cell, s.ratio);
    s.bigOneIn = oneIn(t.games, t.bigBonuses);
    s.regularOneIn = oneIn(t.games, t.regularBonuses);
    for (int kind = 0; kind < kSmallWinKinds; ++kind)
        s.smallWinOneIn[kind] = oneIn(t.games, t.smallWins[kind]);
    s.meanGamesBetweenBonuses = oneIn(t.bonusGapGames, t.bonusGaps);
    s.shareAhead = t.machines == 0
                       ? 0.0
                       : static_cast<double>(t.machinesAhead) / static_cast<double>(t.machines);
    for (int w = 0; w < kStretchCount; ++w) s.stretches[w] = stretchFigure(t, w, gamesPerMachine);
    addSpread(s, cell);
    addGaps(s);
    return s;
}

}  // namespace velmo::sim
