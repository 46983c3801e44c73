// The figures of a row from hand-made totals: ratio, interval, "1 in N", stretches and the
// table and JSON they are written as.
#include "sim/cell_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "sim/table_output.h"

namespace velmo::sim {
namespace {

// Machines of `games` games each paying `paid`.
CellResult cellOf(const std::vector<long long>& paid, long long games) {
    CellResult cell;
    cell.cell = {2, 3};
    for (long long p : paid) {
        // Each game bets 3 medals. Only games, bet and paid are set, so a test that needs bonuses,
        // small wins or squares writes them into the totals afterwards.
        MachineStats m;
        m.games = games;
        m.bet = 3 * games;
        m.paid = p;
        cell.totals.add(m);
    }
    // What each machine paid is kept beside the sums, because the interval, the share ahead and
    // the percentiles depend on the single machines and not on their total.
    cell.paidByMachine = paid;
    return cell;
}

TEST(CellSummaryTest, TheRatioIsPaidOverBetAndItsIntervalComesFromTheMachinesSpread) {
    // Ratios 0.9, 1.0 and 1.1: mean 1, sample deviation 0.1, standard error 0.1 / sqrt(3).
    const CellSummary s = summarizeCell(cellOf({2700, 3000, 3300}, 1000), 1000);
    EXPECT_DOUBLE_EQ(s.ratio, 9000.0 / 9000.0);
    ASSERT_TRUE(s.ratioInterval.has_value());
    // The factor is the normal distribution's for 95%, whatever the number of machines. Here half
    // the width is about 0.113, so the interval runs from about 0.887 to 1.113.
    const double half = 1.959963984540054 * 0.1 / std::sqrt(3.0);
    EXPECT_NEAR((*s.ratioInterval)[0], 1.0 - half, 1e-12);
    EXPECT_NEAR((*s.ratioInterval)[1], 1.0 + half, 1e-12);
    // Only the machine that paid 3300 got back more than the 3000 it bet.
    EXPECT_DOUBLE_EQ(s.shareAhead, 1.0 / 3.0);
}

// A sample deviation divides by the number of machines less one, so a single machine has none and
// the interval stays empty. Two equal machines have a deviation of 0, and both bounds fall on the
// ratio itself.
TEST(CellSummaryTest, OneMachineHasNoIntervalAndEqualMachinesANarrowOne) {
    EXPECT_FALSE(summarizeCell(cellOf({2500}, 1000), 1000).ratioInterval.has_value());
    const CellSummary same = summarizeCell(cellOf({2500, 2500}, 1000), 1000);
    ASSERT_TRUE(same.ratioInterval.has_value());
    EXPECT_DOUBLE_EQ((*same.ratioInterval)[0], 2500.0 / 3000.0);
    EXPECT_DOUBLE_EQ((*same.ratioInterval)[1], 2500.0 / 3000.0);
}

TEST(CellSummaryTest, RatesAreGamesPerWinAndNeverWhenNoneCame) {
    CellResult cell = cellOf({3000, 3000}, 1000);
    // The totals are overwritten after cellOf has added the machines, so the rates refer to 2000
    // games: 8 big bonuses make one in 250, and 250 wins with fours one in 8. A count of 0 gives
    // an empty value instead of a division by zero.
    cell.totals.bigBonuses = 8;
    cell.totals.regularBonuses = 0;
    cell.totals.smallWins[kFours] = 250;
    cell.totals.bonusGaps = 8;
    // The mean gap has its own count and sum and is not derived from the bonus rate: 1900 games
    // over 8 gaps are 237.5, where the rate says 250.
    cell.totals.bonusGapGames = 1900;
    const CellSummary s = summarizeCell(cell, 1000);
    EXPECT_DOUBLE_EQ(*s.bigOneIn, 250.0);
    EXPECT_FALSE(s.regularOneIn.has_value());
    EXPECT_DOUBLE_EQ(*s.smallWinOneIn[kFours], 8.0);
    EXPECT_FALSE(s.smallWinOneIn[kThrees].has_value());
    EXPECT_DOUBLE_EQ(*s.meanGamesBetweenBonuses, 237.5);
    EXPECT_DOUBLE_EQ(s.shareAhead, 0.0) << "breaking even is not ahead";
}

// One stretch length, given by its index into kStretchGames, in a day of a given length. A
// bestPaid of -1 stands for no stretch recorded, and within is compared only when the stretch is
// measured.
struct StretchCase {
    long long games;  // per machine
    long long bestPaid;
    int stretch;
    bool measured;
    bool within;
};

class StretchFigureTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchFigureTest, AStretchIsMeasuredOnlyWithinADayAndPassesUpToItsLimit) {
    const StretchCase c = GetParam();
    CellResult cell = cellOf({100}, c.games);
    // The best pay is set directly, so the 100 medals the machine paid in all have no bearing on
    // the result.
    cell.totals.bestStretchPaid[c.stretch] = c.bestPaid;
    const StretchFigure f = summarizeCell(cell, c.games).stretches[c.stretch];
    EXPECT_EQ(f.games, kStretchGames[c.stretch]);
    EXPECT_EQ(f.measured, c.measured);
    if (c.measured) {
        // The bet of a stretch follows from its length and not from the day's: 27000 medals in
        // 6000 games are 27000 / 18000 = 1.5, however many games the day has. A ratio equal to the
        // limit still passes, one medal more does not.
        EXPECT_DOUBLE_EQ(f.bestRatio, static_cast<double>(c.bestPaid) / (3.0 * f.games));
        EXPECT_EQ(f.withinLimit, c.within);
    }
}

// 3600 of 1200 medals bet is exactly 300%; 27000 of 18000 exactly 150%; 63000 of 52500 120%.
INSTANTIATE_TEST_SUITE_P(Limits, StretchFigureTest,
                         ::testing::Values(StretchCase{399, -1, 0, false, true},
                                           StretchCase{400, 3600, 0, true, true},
                                           StretchCase{400, 3601, 0, true, false},
                                           StretchCase{6000, 27000, 1, true, true},
                                           StretchCase{8000, 27001, 1, true, false},
                                           StretchCase{8000, -1, 2, false, true},
                                           StretchCase{17500, 63000, 2, true, true},
                                           StretchCase{20000, 63001, 2, true, false}),
                         [](const auto& test) {
                             // Test names may hold only letters, digits and underscores, so a
                             // bestPaid of -1 is written as None. The medals are part of the name
                             // because two cases can share both stretch and day.
                             return "Of" + std::to_string(kStretchGames[test.param.stretch]) +
                                    "In" + std::to_string(test.param.games) + "Paid" +
                                    (test.param.bestPaid < 0 ? std::string("None")
                                                             : std::to_string(test.param.bestPaid));
                         });

TEST(CellSummaryTest, AGamesDeviationComesFromThePaysAndTheirSquares) {
    // Four games paying 0, 0, 0 and 12: mean 3, variance 36 - 9 = 27.
    CellResult cell = cellOf({12}, 4);
    // The sum of the squared pays, here 12 * 12, has to be given by hand since cellOf knows only
    // the total. The variance divides by all 4 games; dividing by 3 would give 36 instead of 27.
    cell.totals.paidSquares = 144;
    const CellSummary s = summarizeCell(cell, 4);
    EXPECT_NEAR(s.gameDeviation, std::sqrt(27.0), 1e-12);
    // The index is the deviation times the normal distribution's factor for 90%, here about 8.55.
    EXPECT_NEAR(s.volatilityIndex, 1.6448536269514722 * std::sqrt(27.0), 1e-12);
}

TEST(CellSummaryTest, TheChanceOfNoBonusIsTheShareOfWindowsWithout) {
    CellResult cell = cellOf({3000, 3000}, 1000);
    // Windows overlap, one starting at each game that leaves room for it: 1000 - 100 + 1 = 901 a
    // machine. They are counted when a machine is added, from its games alone.
    EXPECT_EQ(cell.totals.windows[0], 2 * 901) << "two days of 1000 games hold 901 windows of 100";
    EXPECT_EQ(cell.totals.windows[3], 2 * 1);
    cell.totals.dryWindows = {901, 0, 0, 0};
    const CellSummary s = summarizeCell(cell, 1000);
    // 901 of 1802 windows had no bonus. In the last entry 0 of 2 gives a real chance of 0, unlike
    // the empty value for a day too short to hold a window.
    EXPECT_DOUBLE_EQ(*s.chanceWithoutBonus[0], 0.5);
    EXPECT_DOUBLE_EQ(*s.chanceWithoutBonus[3], 0.0);
    const CellSummary shortDay = summarizeCell(cellOf({300}, 299), 299);
    EXPECT_TRUE(shortDay.chanceWithoutBonus[0].has_value());
    EXPECT_FALSE(shortDay.chanceWithoutBonus[1].has_value()) << "no window of 300 in 299 games";
}

TEST(CellSummaryTest, TheDaysPercentilesAreMachinesMedalsByNearestRank) {
    // Twenty machines of 100 games (bet 300) that paid 300 + 10 k: medals 0, 10, ..., 190.
    std::vector<long long> paid;
    // The pays go in from the highest to the lowest, so the percentiles come out right only if
    // summarizeCell sorts them itself.
    for (int k = 19; k >= 0; --k) paid.push_back(300 + 10 * k);
    const CellSummary s = summarizeCell(cellOf(paid, 100), 100);
    // These are the values at ranks 1, 5, 10, 15 and 19 of 20, as 5, 25, 50, 75 and 95 percent
    // give.
    EXPECT_EQ(s.dayDifference, (std::array<long long, 5>{0, 40, 90, 140, 180}));
}

// The values must be in ascending order, as nearestRank is given them already sorted.
struct RankCase {
    std::vector<long long> sorted;
    int percent;
    long long expected;
};

class NearestRankTest : public ::testing::TestWithParam<RankCase> {};

// The rank is the percentage of the count rounded up, and no value is interpolated: 25% of 4 is
// rank 1, 26% is 1.04 and so rank 2. With a single value every percentage tried gives that value.
TEST_P(NearestRankTest, IsTheSmallestValueWithThatShareAtOrBelowIt) {
    EXPECT_EQ(nearestRank(GetParam().sorted, GetParam().percent), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestRankTest,
    ::testing::Values(RankCase{{7}, 5, 7}, RankCase{{7}, 95, 7}, RankCase{{1, 2, 3, 4}, 25, 1},
                      RankCase{{1, 2, 3, 4}, 26, 2}, RankCase{{1, 2, 3, 4}, 50, 2},
                      RankCase{{1, 2, 3, 4}, 100, 4}, RankCase{{-5, 0, 5}, 50, 0}));

TEST(TableOutputTest, OneRowPerCellUnderTheHeadEveryRowAsWide) {
    const std::vector<CellSummary> cells = {summarizeCell(cellOf({2700, 3300}, 1000), 1000),
                                            summarizeCell(cellOf({2900}, 1000), 1000)};
    std::ostringstream out;
    // The third figure is the switch-on second: 3661 is one hour, one minute and one second, which
    // the heading shows as a clock time.
    writeTable(out, {2, 1000, 3661}, cells);
    std::istringstream in(out.str());
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("01:01:01"), std::string::npos) << line;
    std::vector<std::string> rows;
    while (std::getline(in, line)) {
        if (!line.empty()) rows.push_back(line);
    }
    // Head, rule and one row for each of the two cells; blank lines were skipped above.
    ASSERT_EQ(rows.size(), 4u);
    const auto bars = std::count(rows[0].begin(), rows[0].end(), '|');
    for (const std::string& row : rows)
        EXPECT_EQ(std::count(row.begin(), row.end(), '|'), bars) << row;
    EXPECT_NE(rows[2].find("| 2 | 3 | 2000 | 6000 | 6000 | 100.00% |"), std::string::npos)
        << rows[2];
    EXPECT_NE(rows[3].find("| - |"), std::string::npos) << "one machine, no interval: " << rows[3];
    EXPECT_NE(rows[3].find("never"), std::string::npos);
    // The second cell has no bonus and no recorded best stretch, so its row shows both words.
    EXPECT_NE(rows[3].find("not measured"), std::string::npos);
}

TEST(TableOutputTest, JsonCarriesTheSameFigures) {
    const std::vector<CellSummary> cells = {summarizeCell(cellOf({2700, 3300}, 1000), 1000)};
    std::ostringstream out;
    writeJson(out, {2, 1000, 0}, cells);
    const std::string json = out.str();
    // Each part is looked for by itself, so their order is not checked. The stretch of 400 games
    // is null although the day has 1000, because the hand-made totals record no best pay for it.
    for (const char* part :
         {"\"machines\":2,\"games_per_machine\":1000,\"seed\":0,\"cells\":[{",
          "\"machine_type\":2,\"setting\":3,\"machines\":2,\"games\":2000,\"bet\":6000,"
          "\"paid\":6000,\"payout_ratio\":1,",
          "\"big_one_in\":null", "\"3-3-3\":{\"games\":0,\"one_in\":null}",
          "{\"games\":400,\"limit\":3,\"best_ratio\":null,\"within_limit\":null}"}) {
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
    EXPECT_EQ(json.back(), '\n');
    // Equal counts of opening and closing brackets catch one left open without parsing the JSON;
    // this works as long as no text in it contains a bracket.
    EXPECT_EQ(std::count(json.begin(), json.end(), '{'), std::count(json.begin(), json.end(), '}'));
    EXPECT_EQ(std::count(json.begin(), json.end(), '['), std::count(json.begin(), json.end(), ']'));
}

}  // namespace
}  // namespace velmo::sim
