// Looking a payline's three symbols up in the pay table.
#include "payout/pay_table.h"

namespace velmo {
namespace {

bool cellMatches(int cell, int symbol) {
    if (cell == kAnySymbol) return true;
    if (cell == kNotSeven) return symbol != 7;
    return cell == symbol;
}

}  // namespace

bool ruleMatches(const PayRule& rule, int left, int centre, int right) {
    return cellMatches(rule.left, left) && cellMatches(rule.centre, centre) &&
           cellMatches(rule.right, right);
}

namespace {

LineWin firstMatchingRule(int left, int centre, int right) {
    for (const PayRule& rule : kPayRules)
        if (ruleMatches(rule, left, centre, right)) return {rule.pay, rule.kind};
    return {0, PayKind::none};
}

// Every triple of symbols 1..7 looked up once: the payout reads five lines a game.
struct TripleTable {
    LineWin wins[kSymbols][kSymbols][kSymbols];
    TripleTable() {
        for (int l = 1; l <= kSymbols; ++l)
            for (int c = 1; c <= kSymbols; ++c)
                for (int r = 1; r <= kSymbols; ++r)
                    wins[l - 1][c - 1][r - 1] = firstMatchingRule(l, c, r);
    }
};

const TripleTable kTriples;

bool isSymbol(int s) {
    return s >= 1 && s <= kSymbols;
}

}  // namespace

LineWin payTableLookup(int left, int centre, int right) {
    if (isSymbol(left) && isSymbol(centre) && isSymbol(right)) {
        return kTriples.wins[left - 1][centre - 1][right - 1];
    }
    return firstMatchingRule(left, centre, right);
}

}  // namespace velmo
