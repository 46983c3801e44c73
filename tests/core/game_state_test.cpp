// A machine's state compares whole: a change in any one field makes two states differ, and the
// tests' message names that field and its index.
#include "core/game_state.h"

#include <gtest/gtest.h>

#include "core/machine.h"
#include "support/state_difference.h"

namespace velmo {
namespace {

// Changes one value of a field: a number by one, a text by a letter, a table in its last entry,
// the generator by one step.
void change(int16& value) {
    ++value;
}
void change(std::string& text) {
    text += 'x';
}
void change(RandomGenerator& random) {
    random.random();
}
template <typename T, std::size_t N>
void change(std::array<T, N>& table) {
    change(table.back());
}

GameState filledState() {
    GameState g;
    g.SymbolTopRow[3] = "top";
    g.ReelStrip[2][5] = 4;
    g.Medals = 100;
    g.Random.setState(12345);
    return g;
}

TEST(GameStateTest, AChangeInAnyFieldIsSeenAndNamed) {
    const GameState base = filledState();
    EXPECT_TRUE(testing::sameState(base, GameState(base)));
#define VELMO_CHECK_FIELD(field)                                                                  \
    {                                                                                             \
        GameState changed = base;                                                                 \
        change(changed.field);                                                                    \
        EXPECT_FALSE(changed == base) << #field;                                                  \
        EXPECT_NE(testing::stateDifference(changed, base).find("\n  " #field), std::string::npos) \
            << #field << ":" << testing::stateDifference(changed, base);                          \
    }
    VELMO_STATE_FIELDS(VELMO_CHECK_FIELD)
#undef VELMO_CHECK_FIELD
}

TEST(GameStateTest, TheMessageNamesEachDifferingEntryWithBothValues) {
    const GameState a = filledState();
    GameState b = a;
    b.ReelPos[2] = 7;
    b.BonusThreshold[1][4] = 36;
    EXPECT_EQ(testing::stateDifference(a, b),
              "\n  BonusThreshold[1][4]: 0 against 36\n  ReelPos[2]: 0 against 7");
}

// Generators with the same state draw the same numbers, and only those compare equal.
TEST(GameStateTest, GeneratorsCompareByTheirState) {
    RandomGenerator a;
    RandomGenerator b;
    EXPECT_EQ(a, b);
    b.random();
    EXPECT_NE(a, b);
    a.random();
    EXPECT_EQ(a, b);
}

// Machines compare by their states: the services they run on are no part of what they are.
TEST(GameStateTest, AMachineComparesByItsStateAlone) {
    Machine a{filledState(), Host{}};
    Machine b{filledState(), Host{}};
    b.host.language = TextLanguage::english;
    EXPECT_TRUE(a == b);
    b.Medals = 99;
    EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace velmo
