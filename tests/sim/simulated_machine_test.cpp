// A machine's counts agree with its own trace, game by game.
#include "sim/simulated_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "core/constant_tables.h"
#include "reels/payline_rows.h"
#include "support/state_difference.h"

namespace velmo::sim {
namespace {

std::vector<long long> numbers(const std::string& line, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(line, match, std::regex("\"" + name + "\":\\[?([-0-9,]+)"))) return {};
    std::vector<long long> values;
    std::istringstream in(match[1].str());
    for (std::string item; std::getline(in, item, ',');) values.push_back(std::stoll(item));
    return values;
}

// The left reel's symbol on line `line` (bottom, rising, middle, falling, top) at stop `stop`:
// the top row shows the stop itself, the middle row the stop before, the bottom row the one
// before that.
int leftSymbol(long long stop, std::size_t line) {
    static const GameState tables = [] {
        GameState g;
        loadConstantTables(g);
        return g;
    }();
    const int rowsBelowTop =
        static_cast<int>(ReelRow::Top) - static_cast<int>(kPaylines[line].rows[kLeftReel - 1]);
    const long long p = (stop - 1 - rowsBelowTop + 21) % 21 + 1;
    return tables.ReelStrip[1][static_cast<std::size_t>(p)];
}

// What the trace lines alone say about the day.
struct TraceCount {
    long long games = 0, paid = 0, big = 0, regular = 0, longest = 0, gaps = 0, gapGames = 0;
    std::array<long long, kSmallWinKinds> smallWins{};
    long long lastMedals = 0;
    long long paidSquares = 0;
    std::array<long long, kDrySpellCount> dryWindows{};  // counted window by window
    std::vector<long long> medals;                       // gained or lost after each game
};

// Every window of `n` games of the day that holds no game paying 365 or 90.
long long dryWindowsOf(const std::vector<bool>& bonus, int n) {
    long long dry = 0;
    for (std::size_t start = 0; start + static_cast<std::size_t>(n) <= bonus.size(); ++start) {
        dry += std::none_of(bonus.begin() + static_cast<long>(start),
                            bonus.begin() + static_cast<long>(start) + n, [](bool b) { return b; });
    }
    return dry;
}

TraceCount countTrace(const std::string& trace) {
    TraceCount c;
    std::istringstream in(trace);
    std::string line;
    std::getline(in, line);  // the machine line
    long long sinceBonus = 0;
    std::vector<bool> bonus;
    while (std::getline(in, line)) {
        const long long total = numbers(line, "total").at(0);
        ++c.games;
        c.paid += total;
        c.paidSquares += total * total;
        bonus.push_back(total == 365 || total == 90);
        ++sinceBonus;
        if (total == 365 || total == 90) {
            ++(total == 365 ? c.big : c.regular);
            ++c.gaps;
            c.gapGames += sinceBonus;
            c.longest = std::max(c.longest, sinceBonus);
            sinceBonus = 0;
        }
        std::array<bool, kSmallWinKinds> seen{};
        const auto pays = numbers(line, "pays");
        const auto stops = numbers(line, "stops");
        for (std::size_t l = 0; l < pays.size(); ++l) {
            if (pays[l] == 15) seen[kThrees] = true;
            if (pays[l] == 5) seen[kFours] = true;
            if (pays[l] == 2) seen[kSevenPair] = true;
            if (pays[l] == 1) seen[kSeven] = true;
            if (pays[l] == 8) seen[leftSymbol(stops.at(0), l) == 5 ? kFives : kSixes] = true;
        }
        for (int k = 0; k < kSmallWinKinds; ++k) c.smallWins[k] += seen[k] ? 1 : 0;
        c.lastMedals = numbers(line, "medals").at(0);
    }
    c.longest = std::max(c.longest, sinceBonus);
    for (int d = 0; d < kDrySpellCount; ++d)
        c.dryWindows[d] = dryWindowsOf(bonus, kDrySpellGames[d]);
    return c;
}

struct DayCase {
    int type;
    int setting;
    int second;
    long long games;
};

class SimulatedMachineTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(SimulatedMachineTest, CountsAddUpToTheTrace) {
    const DayCase c = GetParam();
    std::ostringstream trace;
    const DayPlan plan{c.games, true, &trace};
    const MachineStats stats = simulateMachine({c.type, c.setting, c.second}, plan);
    const TraceCount count = countTrace(trace.str());

    EXPECT_FALSE(stats.breach.has_value());
    EXPECT_EQ(stats.games, c.games);
    EXPECT_EQ(count.games, c.games);
    EXPECT_EQ(stats.bet, 3 * c.games);
    EXPECT_EQ(stats.paid, count.paid);
    EXPECT_EQ(stats.bigBonuses, count.big);
    EXPECT_EQ(stats.regularBonuses, count.regular);
    EXPECT_EQ(stats.bonusGaps, count.big + count.regular);
    EXPECT_EQ(stats.bonusGapGames, count.gapGames);
    EXPECT_EQ(stats.longestWithoutBonus, count.longest);
    for (int k = 0; k < kSmallWinKinds; ++k) EXPECT_EQ(stats.smallWins[k], count.smallWins[k]) << k;
    // Medals never run out: the trace shows the count a machine with kHeldMedals would have.
    EXPECT_EQ(count.lastMedals, kHeldMedals + stats.paid - stats.bet);
    EXPECT_GT(stats.bigBonuses + stats.regularBonuses, 0);
    EXPECT_EQ(stats.paidSquares, count.paidSquares);
    EXPECT_EQ(stats.dryWindows, count.dryWindows);
}

// The medals gained or lost after each game of a trace, from its totals alone.
std::vector<long long> tracedMedals(const std::string& trace) {
    std::vector<long long> medals;
    long long net = 0;
    for (std::size_t at = trace.find("\"total\":"); at != std::string::npos;
         at = trace.find("\"total\":", at + 1)) {
        net += std::stoll(trace.substr(at + 8, 4)) - 3;
        medals.push_back(net);
    }
    return medals;
}

TEST(SimulatedMachineCourseTest, IsTheTracesMedalsEveryStepAndAtTheEnd) {
    for (const DayCase c : {DayCase{1, 2, 60, 5000}, DayCase{3, 5, 86000, 7001}}) {
        std::ostringstream trace;
        std::vector<long long> course;
        constexpr long long kStep = 333;  // the day's length is no multiple of it
        DayPlan plan{c.games, false, &trace};
        plan.course = &course;
        plan.courseEvery = kStep;
        simulateMachine({c.type, c.setting, c.second}, plan);
        const std::vector<long long> medals = tracedMedals(trace.str());
        ASSERT_EQ(medals.size(), static_cast<std::size_t>(c.games));
        ASSERT_EQ(course.size(), static_cast<std::size_t>((c.games + kStep - 1) / kStep));
        for (std::size_t k = 0; k + 1 < course.size(); ++k)
            EXPECT_EQ(course[k], medals.at((k + 1) * kStep - 1))
                << "after game " << (k + 1) * kStep;
        EXPECT_EQ(course.back(), medals.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Days, SimulatedMachineTest,
                         ::testing::Values(DayCase{1, 1, 0, 8000}, DayCase{2, 6, 500, 8000},
                                           DayCase{3, 3, 86000, 20000}),
                         [](const auto& test) {
                             return "Type" + std::to_string(test.param.type) + "Setting" +
                                    std::to_string(test.param.setting);
                         });

TEST(SimulatedMachineTest, ADayLosingEveryMedalStillPlaysToItsEnd) {
    // Setting 1 of the normal program pays back well under what it takes over a long day; a
    // real machine with 15000 medals would run dry long before 200000 games.
    const DayPlan plan{200000};
    const MachineStats stats = simulateMachine({3, 1, 42}, plan);
    EXPECT_EQ(stats.games, 200000);
    EXPECT_LT(stats.net(), -kHeldMedals);
}

TEST(SimulatedMachineTest, TheSameStartPlaysTheSameDay) {
    const DayPlan plan{3000};
    const MachineStats a = simulateMachine({2, 4, 1000}, plan);
    const MachineStats b = simulateMachine({2, 4, 1000}, plan);
    const MachineStats other = simulateMachine({2, 4, 1001}, plan);
    EXPECT_EQ(a.paid, b.paid);
    EXPECT_EQ(a.bestStretchPaid, b.bestStretchPaid);
    EXPECT_NE(a.paid, other.paid);
    // And it ends in the same machine.
    SimulatedMachine first({2, 4, 1000}, plan);
    SimulatedMachine second({2, 4, 1000}, plan);
    first.play();
    second.play();
    EXPECT_TRUE(testing::sameState(first.state(), second.state()));
}

}  // namespace
}  // namespace velmo::sim
