// The parts of the estimator that weigh players, add days and tell settings apart: each bonus
// count's chances from the windows' spread, the players' likelihoods mixed by their weights,
// several days' likelihoods added, the plain Poisson yardstick, and the days read from a file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "analysis/player_mix.h"
#include "analysis/posterior.h"
#include "analysis/telling_apart.h"
#include "commands/estimate_days.h"

namespace velmo::analysis {
namespace {

double poissonLog(int k, double mean) {
    return k * std::log(mean) - mean - std::lgamma(k + 1.0);
}

// A day with a big bonus every `bigEvery` games and a regular one every `regularEvery`.
BonusDay steadyDay(long long games, int bigEvery, int regularEvery) {
    BonusDay day;
    day.games = games;
    for (int g = bigEvery; g <= games; g += bigEvery) day.bigGames.push_back(g);
    for (int g = regularEvery; g <= games; g += regularEvery) day.regularGames.push_back(g);
    return day;
}

// Big bonuses in runs of `run` games one after another, the runs at scattered games; a regular
// bonus every 200 games.
BonusDay clusteredDay(long long games, int run, std::uint32_t seed) {
    BonusDay day = steadyDay(games, games + 1, 200);
    for (long long g = 1; g + run < games;) {
        seed = seed * 1664525u + 1013904223u;
        // Games to the next run: memoryless, 600 on average.
        g += 1 + static_cast<long long>(-600 * std::log((0.5 + (seed >> 8)) / 16777216.0));
        for (int i = 0; i < run && g + i <= games; ++i)
            day.bigGames.push_back(static_cast<std::int32_t>(g + i));
        g += run;
    }
    std::sort(day.regularGames.begin(), day.regularGames.end());
    day.regularGames.erase(std::remove_if(day.regularGames.begin(), day.regularGames.end(),
                                          [&](std::int32_t r) {
                                              return std::binary_search(day.bigGames.begin(),
                                                                        day.bigGames.end(), r);
                                          }),
                           day.regularGames.end());
    return day;
}

TEST(BonusCountsTest, WindowsNoWiderThanAPoissonCountGiveThePoissonCount) {
    CellDays cell;
    cell.days = {steadyDay(10000, 100, 200), steadyDay(10000, 100, 200)};
    const BonusCounts counts(cell, 1000);
    EXPECT_EQ(counts.spread(0), 1.0);
    EXPECT_EQ(counts.spread(1), 1.0);
    EXPECT_NEAR(counts.mean(0), 10.0, 0.03);
    EXPECT_NEAR(counts.logLikelihood(12, 3),
                poissonLog(12, counts.mean(0)) + poissonLog(3, counts.mean(1)), 1e-12);
    // A count no window showed is still possible; a negative one is not.
    EXPECT_TRUE(std::isfinite(counts.logLikelihood(200, 0)));
    EXPECT_EQ(counts.logLikelihood(-1, 5), -INFINITY);
    double total = 0;
    for (int b = 0; b < 80; ++b)
        for (int r = 0; r < 80; ++r) total += std::exp(counts.logLikelihood(b, r));
    EXPECT_NEAR(total, 1.0, 1e-9);
}

TEST(BonusCountsTest, ClusteredBonusesGiveAWiderCountThatStillSumsToOne) {
    CellDays cell;
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
        cell.days.push_back(clusteredDay(20000, 5, seed));
    const BonusCounts counts(cell, 2000);
    EXPECT_GT(counts.spread(0), 2.5) << "runs of five bigs";
    EXPECT_EQ(counts.spread(1), 1.0) << "the regular bonuses are steady";
    const double mean = counts.mean(0);
    // Far from the mean the clustered count is likelier than a Poisson count of that mean.
    const int far = static_cast<int>(mean + 4 * std::sqrt(mean));
    EXPECT_GT(counts.logLikelihood(far, 10) - counts.logLikelihood(0, 10) * 0,
              poissonLog(far, mean) + poissonLog(10, counts.mean(1)));
    double total = 0, first = 0;
    for (int b = 0; b < 400; ++b) {
        const double p = std::exp(counts.logLikelihood(b, 10) - poissonLog(10, counts.mean(1)));
        total += p;
        first += b * p;
    }
    EXPECT_NEAR(total, 1.0, 1e-9);
    EXPECT_NEAR(first, mean, 1e-6);
}

// Every cell's days steady, with bigs every `every` games at setting 6 and every 100 elsewhere.
LikelihoodTable steadyTable(sim::Player player, int every, long long paid) {
    LikelihoodTable table;
    table.size = {player, 2, 8000};
    for (int type = 1; type <= 3; ++type) {
        for (int setting = 1; setting <= 6; ++setting) {
            CellDays cell;
            cell.cell = {type, setting};
            cell.bet = 300;
            cell.paid = paid;
            const int big = setting == 6 ? every : 100;
            cell.days = {steadyDay(8000, big, 400), steadyDay(8000, big, 400)};
            table.cells.push_back(cell);
        }
    }
    return table;
}

Observation seen(long long games, int big, int regular) {
    Observation o;
    o.games = games;
    o.big = big;
    o.regular = regular;
    return o;
}

TEST(PlayerMixTest, WeighsEachPlayersLikelihoodAndRatio) {
    const LikelihoodTable manual = steadyTable(sim::Player::manual, 50, 300);
    const LikelihoodTable skilled = steadyTable(sim::Player::skilled, 80, 600);
    const PlayerMix mix({{&manual, 3}, {&skilled, 1}}, {2000, 1000}, 2);
    const LikelihoodModel a(manual, 2000), b(skilled, 2000);
    const Observation o = seen(2000, 30, 5);
    const double expected = std::log(0.75 * std::exp(a.logLikelihood(3, 6, o)) +
                                     0.25 * std::exp(b.logLikelihood(3, 6, o)));
    EXPECT_NEAR(mix.logLikelihood(3, 6, o), expected, 1e-9);
    EXPECT_NEAR(mix.payoutRatio(3, 6), 0.75 * 1.0 + 0.25 * 2.0, 1e-12);
    // Each length has its own models.
    EXPECT_EQ(mix.model(1, 1000).games(), 1000);
    EXPECT_THROW(mix.model(0, 3000), std::logic_error);
    // A player of weight 0 adds nothing.
    const PlayerMix alone({{&manual, 1}, {&skilled, 0}}, {2000});
    EXPECT_DOUBLE_EQ(alone.logLikelihood(3, 6, o), a.logLikelihood(3, 6, o));
}

TEST(PosteriorTest, SeveralDaysMultiplyTheirLikelihoods) {
    const LikelihoodTable table = steadyTable(sim::Player::demo, 50, 300);
    const PlayerMix model({{&table, 1}}, {2000, 1000});
    EstimateQuestion one;
    one.observed = seen(2000, 30, 5);
    one.machineTypes = {3};
    EstimateQuestion three = one;
    three.moreDays = {seen(1000, 15, 2), seen(2000, 30, 5)};
    const SettingEstimate e1 = estimateSetting(model, one), e3 = estimateSetting(model, three);
    // Settings 1 and 6: the likelihood ratio of the three days is the product of the days'.
    const auto ratio = [&](const Observation& o) {
        return model.logLikelihood(3, 6, o) - model.logLikelihood(3, 1, o);
    };
    const double expected = 2 * ratio(one.observed) + ratio(three.moreDays[0]);
    EXPECT_NEAR(std::log(e3.candidates[5].posterior / e3.candidates[0].posterior), expected, 1e-6);
    EXPECT_GT(e3.candidates[5].posterior, e1.candidates[5].posterior);
    EXPECT_EQ(observedGames(three), 5000);
    EXPECT_FALSE(e3.farFromEveryDay);
}

TEST(PosteriorTest, ManyOrdinaryDaysAreNotFarButOneFarDayIs) {
    const LikelihoodTable table = steadyTable(sim::Player::demo, 50, 300);
    const PlayerMix model({{&table, 1}}, {2000});
    EstimateQuestion q;
    q.observed = seen(2000, 40, 5);
    q.machineTypes = {3};
    q.moreDays.assign(30, seen(2000, 40, 5));  // their likelihoods sum far below one day's
    EXPECT_FALSE(estimateSetting(model, q).farFromEveryDay);
    q.moreDays.push_back(seen(2000, 400, 5));
    EXPECT_TRUE(estimateSetting(model, q).farFromEveryDay);
}

TEST(RateLikelihoodTest, PoissonOfTheCellsRateWeighedOverThePlayers) {
    const LikelihoodTable a = steadyTable(sim::Player::manual, 50, 300);
    const LikelihoodTable b = steadyTable(sim::Player::skilled, 100, 300);
    const RateLikelihood poisson({{&a, 1}, {&b, 1}}, RateLikelihood::Kind::poisson);
    // Setting 6: 160 and 80 bigs in 8000 games, regular 20 in both.
    const double big = (160.0 / 8000 + 80.0 / 8000) / 2 * 1000, regular = 20.0 / 8000 * 1000;
    EXPECT_NEAR(poisson.logLikelihood(2, 6, seen(1000, 17, 3)),
                poissonLog(17, big) + poissonLog(3, regular), 1e-9);
}

TEST(TellingApartTest, LongWatchesAreCutIntoTheTablesDays) {
    struct Case {
        long long games, piece;
        std::vector<long long> pieces;
    };
    const Case cases[] = {{45000, 20000, {20000, 20000, 5000}},
                          {20000, 20000, {20000}},
                          {250, 20000, {250}},
                          {60000, 20000, {20000, 20000, 20000}}};
    for (const Case& c : cases) EXPECT_EQ(piecesOf(c.games, c.piece), c.pieces) << c.games;
}

ObservedDay observed(long long games, int bigEvery) {
    ObservedDay day;
    day.games = games;
    for (int g = bigEvery; g <= games; g += bigEvery) day.bigGames.push_back(g);
    for (int g = 401; g <= games; g += 400) day.regularGames.push_back(g);
    return day;
}

TEST(TellingApartTest, TheSharesCountEveryWindowOfEachDay) {
    const LikelihoodTable table = steadyTable(sim::Player::demo, 50, 300);
    const PlayerMix model({{&table, 1}}, {8000, 4000, 2000});
    const std::vector<ObservedDay> six = {observed(8000, 50), observed(8000, 50)};
    const std::vector<ObservedDay> one = {observed(8000, 100), observed(8000, 50)};
    EXPECT_EQ(toldRightShare(model, 3, 6, 1, six, 2000, 8000, false), 1.0);
    // Of setting 1's days one looks like setting 6 in all its four windows.
    EXPECT_EQ(toldRightShare(model, 3, 1, 6, one, 2000, 8000, false), 0.5);
    // Windows longer than a table day are several days: 8000 games as two of 4000.
    EXPECT_EQ(toldRightShare(model, 3, 6, 1, six, 8000, 4000, false), 1.0);
    EXPECT_EQ(toldRightShare(model, 3, 6, 1, six, 16000, 8000, false), -1) << "no day so long";
}

}  // namespace
}  // namespace velmo::analysis

namespace velmo {
namespace {

struct DaysFile {
    const char* name;
    std::string text;
    std::vector<std::array<long long, 3>> days;  // games, big, regular
    std::string error;                           // the end of a sentence about the file
};

const DaysFile kDaysFiles[] = {
    {"SimulatorsColumns",
     "type,setting,player,machine,second,games,big,regular,end_medals\n"
     "3,6,manual,0,0,8000,30,40,-120\n3,6,manual,1,1,2000,7,9,55\n",
     {{8000, 30, 40}, {2000, 7, 9}},
     ""},
    {"AnyOrderWindowsLineEnds", "regular,games,big\r\n12,5000,20\r\n\r\n", {{5000, 20, 12}}, ""},
    {"Empty",
     "",
     {},
     " is empty: a header row naming the columns games, big and regular comes first"},
    {"NoBigColumn", "games,regular\n100,1\n", {}, ": its header row has no column named big"},
    {"ShortRow", "games,big,regular\n100,1\n", {}, ": line 2 has 2 fields, the header 3"},
    {"NotACount",
     "games,big,regular\n100,1,1\n100,x,1\n",
     {},
     ": line 3: big is not a count, 0 or more: 'x'"},
    {"Negative",
     "games,big,regular\n100,1,-1\n",
     {},
     ": line 2: regular is not a count, 0 or more: '-1'"},
    {"HeaderOnly", "games,big,regular\n", {}, " has no days below its header row"},
};

class DaysFileTest : public ::testing::TestWithParam<DaysFile> {};

TEST_P(DaysFileTest, IsReadByItsColumnNamesOrRefusedWithTheReason) {
    std::istringstream in(GetParam().text);
    const DaysRead read = readDaysCsv(in);
    EXPECT_EQ(read.error, GetParam().error);
    if (!GetParam().error.empty()) return;
    ASSERT_EQ(read.days.size(), GetParam().days.size());
    for (std::size_t d = 0; d < read.days.size(); ++d) {
        EXPECT_EQ(read.days[d].games, GetParam().days[d][0]);
        EXPECT_EQ(read.days[d].big, GetParam().days[d][1]);
        EXPECT_EQ(read.days[d].regular, GetParam().days[d][2]);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DaysFileTest, ::testing::ValuesIn(kDaysFiles),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DayCountsTest, ThreeCountsOrNothing) {
    const auto day = dayCounts("8000,40,36");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->games, 8000);
    EXPECT_EQ(day->big, 40);
    EXPECT_EQ(day->regular, 36);
    for (const char* bad : {"8000,40", "8000,40,36,1", "8000,-4,36", "8000,,36", "a,b,c", ""})
        EXPECT_FALSE(dayCounts(bad)) << bad;
}

}  // namespace
}  // namespace velmo
