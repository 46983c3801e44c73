// A simulated machine's start: the setting asked for in place of the one drawn, the rest as
// start-up leaves it, and the switch-on times of a cell's machines.
#include "sim/machine_setup.h"

#include <gtest/gtest.h>

namespace velmo::sim {
namespace {

GameState machineAt(int type, int setting, int second) {
    GameState g;
    setUpMachine(g, {type, setting, second});
    return g;
}

TEST(MachineSetupTest, StartsAsStartUpLeavesTheMachine) {
    const GameState g = machineAt(3, 4, 43200);
    for (int r = 1; r <= kReels; ++r) {
        EXPECT_EQ(g.ReelPos[r], 21);
        EXPECT_EQ(g.ReelState[r], 2);
    }
    EXPECT_EQ(g.PayoutBalance, 256);
    EXPECT_EQ(g.PayoutDone, 1);
    EXPECT_EQ(g.AutoDemo, 1);
    EXPECT_EQ(g.Medals, kHeldMedals);
    EXPECT_EQ(g.BigBonusCount + g.RegularBonusCount + g.GamesSinceBonus, 0);
    EXPECT_EQ(g.ReelStrip[1][7], 1) << "constant tables loaded";
    EXPECT_EQ(g.BonusThreshold[1][4], 36);
}

struct SettingCase {
    int type;
    bool drawsStreakChance;
};

class SettingReplacementTest : public ::testing::TestWithParam<SettingCase> {};

// The type's own draw still takes its numbers: the course of the games does not depend on
// which setting replaced it.
TEST_P(SettingReplacementTest, TheSettingAskedForReplacesTheDrawnOne) {
    const SettingCase c = GetParam();
    for (int second : {0, 777, 43200, 86399}) {
        const GameState first = machineAt(c.type, 1, second);
        for (int setting = 1; setting <= 6; ++setting) {
            const GameState g = machineAt(c.type, setting, second);
            EXPECT_EQ(g.Setting, setting);
            EXPECT_EQ(g.MachineType, c.type);
            EXPECT_EQ(g.Random.state(), first.Random.state());
            EXPECT_EQ(g.StreakChance, first.StreakChance);
            if (c.drawsStreakChance) {
                EXPECT_GE(g.StreakChance, 1);
                EXPECT_LE(g.StreakChance, 100);
            } else {
                EXPECT_EQ(g.StreakChance, 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MachineTypes, SettingReplacementTest,
                         ::testing::Values(SettingCase{1, false}, SettingCase{2, true},
                                           SettingCase{3, false}),
                         [](const auto& test) { return "Type" + std::to_string(test.param.type); });

// The first seed is the clock's minutes and seconds, the second its seconds modulo 1000: five
// hours (18000 s) apart both agree, one hour apart only the first does.
TEST(MachineSetupTest, SwitchOnTimesStartAlikeOnlyWhenBothSeedsAgree) {
    EXPECT_EQ(machineAt(2, 1, 1234).Random.state(), machineAt(2, 1, 1234 + 18000).Random.state());
    EXPECT_EQ(machineAt(2, 1, 1234).StreakChance, machineAt(2, 1, 1234 + 18000).StreakChance);
    EXPECT_EQ(machineAt(2, 1, 1234).StreakChance, machineAt(2, 1, 1234 + 3600).StreakChance)
        << "the luck value is drawn after the first seeding";
    EXPECT_NE(machineAt(2, 1, 1234).Random.state(), machineAt(2, 1, 1234 + 3600).Random.state());
    EXPECT_NE(machineAt(3, 1, 1234).Random.state(), machineAt(3, 1, 1235).Random.state());
}

struct SwitchOnCase {
    int first;
    long long machine;
    int expected;
};

class SwitchOnSecondTest : public ::testing::TestWithParam<SwitchOnCase> {};

TEST_P(SwitchOnSecondTest, OneSecondLaterPerMachineAroundMidnight) {
    const SwitchOnCase c = GetParam();
    EXPECT_EQ(switchOnSecond(c.first, c.machine), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Times, SwitchOnSecondTest,
                         ::testing::Values(SwitchOnCase{0, 0, 0}, SwitchOnCase{0, 999, 999},
                                           SwitchOnCase{86399, 0, 86399}, SwitchOnCase{86399, 1, 0},
                                           SwitchOnCase{43200, 86399, 43199}),
                         [](const auto& test) {
                             return "From" + std::to_string(test.param.first) + "Machine" +
                                    std::to_string(test.param.machine);
                         });

}  // namespace
}  // namespace velmo::sim
