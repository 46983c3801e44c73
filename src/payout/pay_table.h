// The pay table of one payline and the five paylines with their lamp bits.
#pragma once

#include <array>

#include "core/game_state.h"
#include "reels/reel_model.h"

namespace velmo {

enum class PayKind { none, bigBonus, regularBonus, smallWin };

struct LineWin {
    int pay;
    PayKind kind;
};

// A pay-table cell: a symbol 1..7, or one of these.
inline constexpr int kAnySymbol = 0;
inline constexpr int kNotSeven = -7;

struct PayRule {
    int left;
    int centre;
    int right;
    int pay;
    PayKind kind;
};

// The rules in the order they are tried; no two of them match the same triple.
inline constexpr std::array<PayRule, 10> kPayRules = {{
    {1, 1, 1, 365, PayKind::bigBonus},
    {2, 2, 1, 365, PayKind::bigBonus},
    {2, 2, 2, 90, PayKind::regularBonus},
    {1, 1, 2, 90, PayKind::regularBonus},
    {3, 3, 3, 15, PayKind::smallWin},
    {4, 4, 4, 5, PayKind::smallWin},
    {5, 5, 5, 8, PayKind::smallWin},
    {6, 6, 6, 8, PayKind::smallWin},
    {7, 7, kAnySymbol, 2, PayKind::smallWin},
    {7, kNotSeven, kAnySymbol, 1, PayKind::smallWin},
}};

bool ruleMatches(const PayRule& rule, int left, int centre, int right);

// The pay and kind of the first rule in order matching (left, centre, right).
LineWin firstMatchingRule(int left, int centre, int right);

// Every triple of symbols 1..7 looked up once, by [left - 1][centre - 1][right - 1].
using TripleWins = std::array<std::array<std::array<LineWin, kSymbols>, kSymbols>, kSymbols>;
extern const TripleWins kTripleWins;

// The pay and kind of the first rule matching (left, centre, right); pay 0 and kind none when no
// rule does. Pure: the bonus flags and the bonus log are the payout's business. Five lines are
// looked up every game, so the table's look-up is kept inline.
inline LineWin payTableLookup(int left, int centre, int right) {
    const auto isSymbol = [](int s) { return s >= 1 && s <= kSymbols; };
    if (isSymbol(left) && isSymbol(centre) && isSymbol(right)) {
        return kTripleWins[left - 1][centre - 1][right - 1];
    }
    return firstMatchingRule(left, centre, right);
}

struct Payline {
    std::array<ReelRow, kReels> rows;  // left, centre, right reel
    int lampBit;
};

inline constexpr int kPaylineCount = 5;

// The paylines in the order they are evaluated, each with its bit in the lamp mask.
inline constexpr std::array<Payline, kPaylineCount> kPaylines = {{
    {{ReelRow::Bottom, ReelRow::Bottom, ReelRow::Bottom}, 8},  // bottom line
    {{ReelRow::Bottom, ReelRow::Middle, ReelRow::Top}, 16},    // rising diagonal
    {{ReelRow::Middle, ReelRow::Middle, ReelRow::Middle}, 4},  // middle line
    {{ReelRow::Top, ReelRow::Middle, ReelRow::Bottom}, 1},     // falling diagonal
    {{ReelRow::Top, ReelRow::Top, ReelRow::Top}, 2},           // top line
}};

}  // namespace velmo
