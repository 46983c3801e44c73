// The gaps between bonuses and the streaks: counted by hand on a few days, and through the
// program against a count made from a machine's trace, the same for any number of threads and
// for parts merged.
#include "sim/bonus_gaps.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace velmo::sim {
namespace {

BonusGaps dayOf(const std::vector<long long>& bonusGames, long long dayGames) {
    BonusGaps gaps;
    long long previous = 0;
    for (long long game : bonusGames) {
        gaps.bonusAt(game, previous, dayGames);
        previous = game;
    }
    return gaps;
}

struct HandDay {
    std::vector<long long> bonuses;  // the bonus games of a 100-game day
    long long streakChances;
    long long streaks;
    std::vector<long long> percentiles;  // 5, 25, 50, 75 and 95%
};

class BonusGapsByHandTest : public ::testing::TestWithParam<HandDay> {};

// A bonus is a chance of a streak only with its 32 games inside the day (games 1 to 68 of 100);
// a streak is the next bonus 32 games after it or sooner.
TEST_P(BonusGapsByHandTest, CountsTheGapsAndStreaksOfADay) {
    const HandDay& day = GetParam();
    const BonusGaps gaps = dayOf(day.bonuses, 100);
    EXPECT_EQ(gaps.gaps(), std::max<long long>(0, static_cast<long long>(day.bonuses.size()) - 1));
    EXPECT_EQ(gaps.streakChances, day.streakChances);
    EXPECT_EQ(gaps.streaks, day.streaks);
    const int percents[] = {5, 25, 50, 75, 95};
    for (std::size_t i = 0; i < day.percentiles.size(); ++i)
        EXPECT_EQ(gaps.percentile(percents[i]), day.percentiles[i]) << percents[i] << "%";
    if (day.percentiles.empty()) {
        EXPECT_FALSE(gaps.percentile(50).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Days, BonusGapsByHandTest,
    ::testing::Values(
        HandDay{{}, 0, 0, {}}, HandDay{{50}, 1, 0, {}},
        // 68 is the last chance (its next comes a game later); 69 + 32 is past the day.
        HandDay{{36, 68, 69, 100}, 2, 2, {1, 1, 31, 32, 32}},
        // Gaps 32 and 33: one streak, one not.
        HandDay{{1, 33, 66}, 3, 1, {32, 32, 32, 33, 33}},
        HandDay{{10, 20, 30, 40, 50}, 5, 4, {10, 10, 10, 10, 10}}),
    [](const auto& test) { return "Day" + std::to_string(test.index); });

TEST(BonusGapsTest, TheHistogramHasBinsOf32GamesAndOneForTheLongest) {
    BonusGaps gaps;
    for (long long g : {1, 32, 33, 64, 1024, 1025, 5000}) gaps.addGaps(g, 1);
    const auto bins = gaps.histogram();
    EXPECT_EQ(bins[0], 2);
    EXPECT_EQ(bins[1], 2);
    EXPECT_EQ(bins[31], 1);
    EXPECT_EQ(bins[32], 2);
    long long all = 0;
    for (long long n : bins) all += n;
    EXPECT_EQ(all, gaps.gaps());
}

// The simulate program, run as a user runs it.
class GapsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmo-gaps-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string run(const std::string& arguments, const std::string& out = "out") {
        const std::string command = std::string(VELMO_BINARY) + " simulate " + arguments + " >" +
                                    path(out) + " 2>" + path("err");
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << arguments << ": " << read("err");
        return read(out);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder_;
};

long long number(const std::string& text, const std::string& key) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex("\"" + key + "\":(-?[0-9]+)"))) {
        ADD_FAILURE() << key << " missing in " << text;
        return -1;
    }
    return std::stoll(match[1]);
}

// The games of the day's trace that paid a big (365) or regular (90) bonus.
std::vector<long long> bonusGamesOf(const std::string& trace) {
    std::vector<long long> games;
    std::istringstream lines(trace);
    std::string line;
    std::getline(lines, line);  // the machine line
    while (std::getline(lines, line)) {
        const long long total = number(line, "total");
        if (total == 365 || total == 90) games.push_back(number(line, "game"));
    }
    return games;
}

long long nearestRank(std::vector<long long> sorted, int percent) {
    std::sort(sorted.begin(), sorted.end());
    const std::size_t rank = (static_cast<std::size_t>(percent) * sorted.size() + 99) / 100;
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

struct TracedDay {
    int machineType;
    int setting;
    int seed;
};

class GapsAgainstTheTraceTest : public GapsProgramTest,
                                public ::testing::WithParamInterface<TracedDay> {};

// The JSON's gaps, percentiles, streaks and histogram are those counted from the machine's own
// trace, looking forward from each bonus to the next.
TEST_P(GapsAgainstTheTraceTest, TheFiguresAreThoseOfTheTrace) {
    const TracedDay day = GetParam();
    constexpr long long kGames = 6000;
    const std::string json =
        run("--machine-type " + std::to_string(day.machineType) + " --setting " +
            std::to_string(day.setting) + " --machines 1 --games " + std::to_string(kGames) +
            " --seed " + std::to_string(day.seed) + " --json --trace " + path("trace"));
    const std::vector<long long> bonuses = bonusGamesOf(read("trace"));
    ASSERT_GT(bonuses.size(), 10u);
    std::vector<long long> gaps;
    long long chances = 0, streaks = 0;
    std::vector<long long> bins(33, 0);
    for (std::size_t i = 0; i < bonuses.size(); ++i) {
        if (i + 1 < bonuses.size()) {
            const long long gap = bonuses[i + 1] - bonuses[i];
            gaps.push_back(gap);
            ++bins[static_cast<std::size_t>(std::min<long long>((gap - 1) / 32, 32))];
        }
        if (bonuses[i] + 32 > kGames) continue;
        ++chances;
        if (i + 1 < bonuses.size() && bonuses[i + 1] - bonuses[i] <= 32) ++streaks;
    }
    const std::string at = json.substr(json.find("\"bonus_gaps\":"));
    EXPECT_EQ(number(at, "gaps"), static_cast<long long>(gaps.size()));
    EXPECT_EQ(number(at, "streak_chances"), chances);
    EXPECT_EQ(number(at, "streaks"), streaks);
    for (int p : {5, 25, 50, 75, 95})
        EXPECT_EQ(number(at, "p" + std::to_string(p)), nearestRank(gaps, p)) << p << "%";
    std::string counts;
    for (long long n : bins) counts += (counts.empty() ? "" : ",") + std::to_string(n);
    EXPECT_NE(at.find("\"counts\":[" + counts + "]"), std::string::npos) << at;
}

INSTANTIATE_TEST_SUITE_P(Days, GapsAgainstTheTraceTest,
                         ::testing::Values(TracedDay{1, 1, 0}, TracedDay{2, 4, 4321},
                                           TracedDay{3, 6, 86000}),
                         [](const auto& test) {
                             return "Type" + std::to_string(test.param.machineType) + "Setting" +
                                    std::to_string(test.param.setting);
                         });

// The gaps are whole-number counts added up machine by machine: one thread, eight, or three
// shards merged give the same bytes, in every form that shows them.
TEST_F(GapsProgramTest, TheSameOnOneThreadOnEightAndFromShards) {
    const std::string cells = "--machine-type 1 --setting all --machines 12 --games 3000";
    for (const char* form : {"--json", "--csv", "--wide", ""}) {
        SCOPED_TRACE(form);
        const std::string one = run(cells + " --threads 1 " + form);
        EXPECT_EQ(run(cells + " --threads 8 " + form), one);
        for (int k = 1; k <= 3; ++k)
            run(cells + " --threads 2 --shard " + std::to_string(k) + "/3",
                "part" + std::to_string(k));
        EXPECT_EQ(run(std::string("merge ") + form + " " + path("part3") + " " + path("part1") +
                      " " + path("part2")),
                  one);
    }
    const std::string json = run(cells + " --json");
    EXPECT_GT(number(json.substr(json.find("\"bonus_gaps\":")), "gaps"), 100);
}

}  // namespace
}  // namespace velmo::sim
