// The manual player: keys after 1 to 28 passes, in the machine's order, from its own generator;
// and the distinct machines of each type.
#include "sim/player.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "sim/distinct_machines.h"
#include "sim/simulated_machine.h"

namespace velmo::sim {
namespace {

GameState restingMachine() {
    GameState g;
    g.ReelState[1] = g.ReelState[2] = g.ReelState[3] = 1;
    g.PayoutDone = 1;
    return g;
}

// The passes a player waits for `key` from the moment the machine answers to it.
int passesUntil(ManualPlayer& player, const GameState& g, char key) {
    for (int pass = 1; pass <= 100; ++pass) {
        const char pressed = player.keyAt(g);
        if (pressed != 0) {
            EXPECT_EQ(pressed, key);
            return pass;
        }
    }
    return 0;
}

struct KeyCase {
    std::array<int, 3> reels;
    int payoutDone;
    char key;  // 0: none is due
};

class ManualPlayerKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ManualPlayerKeyTest, PressesTheKeyTheMachineAnswersTo) {
    const KeyCase c = GetParam();
    GameState g;
    for (int r = 1; r <= 3; ++r) g.ReelState[r] = static_cast<int16>(c.reels[r - 1]);
    g.PayoutDone = static_cast<int16>(c.payoutDone);
    ManualPlayer player(7);
    const int waited = passesUntil(player, g, c.key);
    if (c.key == 0) {
        EXPECT_EQ(waited, 0);
    } else {
        EXPECT_GE(waited, 1);
        EXPECT_LE(waited, ManualPlayer::kMostWait);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ManualPlayerKeyTest,
    ::testing::Values(KeyCase{{1, 1, 1}, 1, '0'},   // paid: the lever
                      KeyCase{{1, 1, 1}, 0, 0},     // the pay still due
                      KeyCase{{1, 1, 3}, 0, 0},     // the right reel sliding to its stop
                      KeyCase{{0, 0, 0}, 0, '1'},   // all spinning: the left stop
                      KeyCase{{4, 0, 0}, 0, 0},     // the left reel sliding: wait
                      KeyCase{{1, 0, 0}, 0, '2'},   // then the centre
                      KeyCase{{1, 2, 0}, 0, 0},     // the centre sliding
                      KeyCase{{1, 1, 0}, 0, '3'}),  // then the right
    [](const auto& test) { return "State" + std::to_string(test.index); });

TEST(ManualPlayerTest, WaitsAreSpreadOverTheWholeRangeAndRepeatWithTheSeed) {
    const GameState g = restingMachine();
    std::set<int> waits;
    std::vector<int> first, again;
    ManualPlayer a(42), b(42);
    for (int i = 0; i < 2000; ++i) {
        first.push_back(passesUntil(a, g, '0'));
        again.push_back(passesUntil(b, g, '0'));
        waits.insert(first.back());
    }
    EXPECT_EQ(first, again);
    EXPECT_EQ(waits.size(), static_cast<std::size_t>(ManualPlayer::kMostWait));
    EXPECT_EQ(*waits.begin(), 1);
    EXPECT_EQ(*waits.rbegin(), ManualPlayer::kMostWait);
}

TEST(ManualPlayerTest, SeedsDifferForEveryMachineAndCell) {
    std::set<std::uint64_t> seeds;
    for (int type = 1; type <= 3; ++type)
        for (int setting = 1; setting <= 6; ++setting)
            for (long long m = 0; m < 100; ++m) seeds.insert(playerSeed(type, setting, 0, m));
    seeds.insert(playerSeed(1, 1, 1, 0));
    EXPECT_EQ(seeds.size(), 18u * 100u + 1u);
}

std::string traceOf(const MachineStart& start, Player player, std::uint64_t seed = 0) {
    std::ostringstream trace;
    DayPlan plan{400, false, &trace, player, nullptr};
    const MachineStats stats = simulateMachine(start, plan, seed);
    EXPECT_EQ(stats.games, 400);
    return trace.str();
}

TEST(ManualPlayerTest, AManualDayIsRepeatableAndNotTheDemonstrations) {
    const MachineStart start{3, 4, 100};
    const std::string manual = traceOf(start, Player::manual, 5);
    EXPECT_EQ(traceOf(start, Player::manual, 5), manual);
    EXPECT_NE(traceOf(start, Player::manual, 6), manual);
    EXPECT_NE(traceOf(start, Player::demo), manual);
}

TEST(DistinctMachinesTest, TypesOneAndThreeHaveAThousandAndTypeTwoFewerThanItsCycle) {
    EXPECT_EQ(distinctSwitchOnSeconds(1, 0).size(), 1000u);
    EXPECT_EQ(distinctSwitchOnSeconds(3, 777).size(), 1000u);
    const auto type2 = distinctSwitchOnSeconds(2, 0);
    EXPECT_EQ(type2.size(), 16855u);
    EXPECT_EQ(distinctSwitchOnSeconds(2, 5000).size(), type2.size());
}

// The games of a day's trace, without the machine line that names its switch-on time.
std::string gamesOf(const MachineStart& start) {
    const std::string trace = traceOf(start, Player::demo);
    return trace.substr(trace.find('\n') + 1);
}

TEST(DistinctMachinesTest, ASecondLeftOutPlaysAsTheOneKeptBeforeIt) {
    // Type 1: a second and the one 1000 later play alike; neighbours do not.
    EXPECT_EQ(gamesOf({1, 2, 1234}), gamesOf({1, 2, 2234}));
    EXPECT_NE(gamesOf({1, 2, 1234}), gamesOf({1, 2, 1235}));
    // Type 2: the first second of the cycle that was left out plays as a kept one with the same
    // second seed and StreakChance.
    const auto kept = distinctSwitchOnSeconds(2, 0);
    const std::set<int> keptSet(kept.begin(), kept.end());
    int left = -1;
    for (int s = 0; s < kSeedCycleSeconds && left < 0; ++s)
        if (!keptSet.count(s)) left = s;
    ASSERT_GE(left, 0);
    const std::string leftOut = gamesOf({2, 4, left});
    int twin = -1;
    for (int s = left % 1000; s < left; s += 1000)
        if (gamesOf({2, 4, s}) == leftOut) twin = s;
    EXPECT_GE(twin, 0) << "second " << left << " has no twin kept before it";
    EXPECT_TRUE(keptSet.count(twin));
}

}  // namespace
}  // namespace velmo::sim
