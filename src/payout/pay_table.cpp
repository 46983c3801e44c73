// Looking a payline's three symbols up in the pay table.
#include "payout/pay_table.h"

namespace velmo {
namespace {

constexpr bool cellMatches(int cell, int symbol) {
    if (cell == kAnySymbol) return true;
    if (cell == kNotSeven) return symbol != 7;
    return cell == symbol;
}

constexpr bool matches(const PayRule& rule, int left, int centre, int right) {
    return cellMatches(rule.left, left) && cellMatches(rule.centre, centre) &&
           cellMatches(rule.right, right);
}

constexpr LineWin firstMatch(int left, int centre, int right) {
    for (const PayRule& rule : kPayRules)
        if (matches(rule, left, centre, right)) return {rule.pay, rule.kind};
    return {0, PayKind::none};
}

}  // namespace

bool ruleMatches(const PayRule& rule, int left, int centre, int right) {
    return matches(rule, left, centre, right);
}

LineWin firstMatchingRule(int left, int centre, int right) {
    return firstMatch(left, centre, right);
}

// Worked out by the compiler, so the table is in place before any code runs.
constexpr TripleWins kTripleWins = [] {
    TripleWins wins{};
    for (int l = 1; l <= kSymbols; ++l)
        for (int c = 1; c <= kSymbols; ++c)
            for (int r = 1; r <= kSymbols; ++r) wins[l - 1][c - 1][r - 1] = firstMatch(l, c, r);
    return wins;
}();

}  // namespace velmo
