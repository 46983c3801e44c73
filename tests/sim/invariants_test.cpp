// Each field of the soak check, one step outside its range.
#include "sim/invariants.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "sim/machine_setup.h"

namespace velmo::sim {
namespace {

// Holds findInvariantBreach to its ranges from both sides: a machine with fields at their limits
// must pass, and one with a single field moved out must be reported by that field's name and
// value. sound() builds the state the tests start from, and each breach case spoils a fresh one,
// so one field is wrong and the order of the checks cannot change the answer. The last two tests
// pin down what the check passes over.
GameState sound(int type = 2) {
    GameState g;
    setUpMachine(g, {type, 1, 100});
    g.RandomWide = 8191;
    g.RandomHigh = 31;
    g.RandomLow = 255;
    return g;
}

TEST(InvariantsTest, AFreshMachineAtTheEdgesOfEveryRangeIsSound) {
    GameState g = sound();
    // Slot 0 belongs to no reel: 0 passes there, while ReelPos[1] = 0 is a breach below. The reels
    // themselves take both end stops, 1 and 21.
    g.ReelPos = {0, 1, 21, 1};
    g.ReelState = {0, 0, 5, 1};
    g.BonusFlags = {0, 1, 1, 1, 1, 1, 1};
    g.PayoutBalance = 512;
    g.StreakChance = 100;
    g.StreakActive = 1;
    g.StreakGamesLeft = 0;
    EXPECT_FALSE(findInvariantBreach(g).has_value());
}

struct BreachCase {
    std::function<void(GameState&)> spoil;
    std::string field;
    int value;
};

class InvariantBreachTest : public ::testing::TestWithParam<BreachCase> {};

TEST_P(InvariantBreachTest, NamesTheFieldAndItsValue) {
    GameState g = sound();
    GetParam().spoil(g);
    const auto breach = findInvariantBreach(g);
    ASSERT_TRUE(breach.has_value());
    EXPECT_EQ(breach->field, GetParam().field);
    EXPECT_EQ(breach->value, GetParam().value);
}

// RandomHigh = 30 is a breach although 31 passes, so its check is no plain upper limit: sound()
// sets RandomWide to 8191, and 8191 / 256 rounded down is 31.
INSTANTIATE_TEST_SUITE_P(
    Fields, InvariantBreachTest,
    ::testing::Values(BreachCase{[](GameState& g) { g.PayoutBalance = 513; }, "PayoutBalance", 513},
                      BreachCase{[](GameState& g) { g.PayoutBalance = -1; }, "PayoutBalance", -1},
                      BreachCase{[](GameState& g) { g.ReelState[2] = 6; }, "ReelState[2]", 6},
                      BreachCase{[](GameState& g) { g.ReelState[1] = -1; }, "ReelState[1]", -1},
                      BreachCase{[](GameState& g) { g.ReelPos[3] = 22; }, "ReelPos[3]", 22},
                      BreachCase{[](GameState& g) { g.ReelPos[1] = 0; }, "ReelPos[1]", 0},
                      BreachCase{[](GameState& g) { g.BonusFlags[5] = 2; }, "BonusFlags[5]", 2},
                      BreachCase{[](GameState& g) { g.RandomLow = 256; }, "RandomLow", 256},
                      BreachCase{[](GameState& g) { g.RandomWide = 8192; }, "RandomWide", 8192},
                      BreachCase{[](GameState& g) { g.RandomHigh = 30; }, "RandomHigh", 30},
                      BreachCase{[](GameState& g) { g.StreakActive = 2; }, "StreakActive", 2},
                      BreachCase{[](GameState& g) { g.StreakGamesLeft = -1; }, "StreakGamesLeft",
                                 -1},
                      BreachCase{[](GameState& g) { g.StreakChance = 0; }, "StreakChance", 0},
                      BreachCase{[](GameState& g) { g.StreakChance = 101; }, "StreakChance", 101}),
    [](const auto& test) {
        std::string name;
        for (char c : test.param.field) {
            // Test names take letters, digits and underscores, so ReelState[1] at -1 becomes
            // ReelState1Minus1.
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        return name + (test.param.value < 0 ? "Minus" : "Is") +
               std::to_string(std::abs(test.param.value));
    });

TEST(InvariantsTest, OnlyMachineTypeTwoHasALuckValueToCheck) {
    for (int type : {1, 3}) {
        GameState g = sound(type);
        // Types 1 and 3 hold 0 from set-up; on type 2 the same value is a breach.
        g.StreakChance = 0;
        EXPECT_FALSE(findInvariantBreach(g).has_value()) << type;
    }
}

TEST(InvariantsTest, TheMedalCountIsNotChecked) {
    GameState g = sound();
    g.Medals = -5;
    EXPECT_FALSE(findInvariantBreach(g).has_value());
}

}  // namespace
}  // namespace velmo::sim
