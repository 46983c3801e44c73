// Two machines' states compared whole, and on a mismatch the fields that differ, by name and
// index: `EXPECT_TRUE(testing::sameState(a, b)) << where;`.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <sstream>
#include <string>

#include "core/game_state.h"

namespace velmo::testing {
namespace state_difference {

inline void show(std::ostream& out, int16 value) {
    out << value;
}
inline void show(std::ostream& out, const std::string& text) {
    out << '"' << text << '"';
}
inline void show(std::ostream& out, const RandomGenerator& random) {
    out << "generator at " << random.state();
}

template <typename T>
void note(std::ostream& out, const std::string& name, const T& a, const T& b) {
    if (a == b) return;
    out << "\n  " << name << ": ";
    show(out, a);
    out << " against ";
    show(out, b);
}

// A table notes each entry that differs, so a reel table names the reel and the stop.
template <typename T, std::size_t N>
void note(std::ostream& out, const std::string& name, const std::array<T, N>& a,
          const std::array<T, N>& b) {
    for (std::size_t i = 0; i < N; ++i) note(out, name + "[" + std::to_string(i) + "]", a[i], b[i]);
}

}  // namespace state_difference

// Every field of GameState, in its order; the count below fails the build when one is missing.
// clang-format off
#define VELMO_STATE_FIELDS(X)                                                                     \
    X(SymbolTopRow) X(SymbolBottomRow) X(SymbolColour) X(ReelStrip) X(PaddedStrip)                \
    X(GlyphVariant) X(LeftBonusSlide) X(BonusThreshold)                                           \
    X(MachineType) X(Setting) X(StreakChance) X(StreakActive) X(StreakGamesLeft)                  \
    X(ReelPos) X(ReelState) X(SymbolWindow)                                                       \
    X(BonusFlags) X(ReachLamp) X(PayoutDone) X(PayoutBalance) X(RandomHigh) X(RandomLow)          \
    X(RandomWide) X(GamesSinceBonus)                                                              \
    X(Medals) X(BigBonusCount) X(RegularBonusCount) X(ReelWeight) X(AutoDemo) X(BonusMusic)       \
    X(SavedSpare2) X(SavedSpare5) X(SavedSpare6) X(SavedSpare7) X(SavedSpare9) X(SavedSpare10)    \
    X(WindowCol) X(WindowRow) X(CoinCol) X(CoinRow)                                               \
    X(Random)
// clang-format on

namespace state_difference {

// Converts to any field's type, to count the values GameState's braces take: one a field.
struct AnyField {
    template <typename T>
    operator T() const;
};
template <typename T, typename... Fields>
constexpr std::size_t fieldCount(Fields... fields) {
    if constexpr (requires { T{fields..., AnyField{}}; }) {
        return fieldCount<T>(fields..., AnyField{});
    } else {
        return sizeof...(Fields);
    }
}
#define VELMO_COUNT_FIELD(field) +1
static_assert(fieldCount<GameState>() == 0 VELMO_STATE_FIELDS(VELMO_COUNT_FIELD),
              "a field of GameState is missing from VELMO_STATE_FIELDS");
#undef VELMO_COUNT_FIELD

}  // namespace state_difference

// The fields in which `a` and `b` differ, one a line; empty when the states are equal.
inline std::string stateDifference(const GameState& a, const GameState& b) {
    if (a == b) return "";
    std::ostringstream out;
#define VELMO_NOTE_FIELD(field) state_difference::note(out, #field, a.field, b.field);
    VELMO_STATE_FIELDS(VELMO_NOTE_FIELD)
#undef VELMO_NOTE_FIELD
    return out.str();
}

inline ::testing::AssertionResult sameState(const GameState& a, const GameState& b) {
    const std::string difference = stateDifference(a, b);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the states differ in" << difference;
}

}  // namespace velmo::testing
