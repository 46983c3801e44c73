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

LineWin payTableLookup(int left, int centre, int right) {
    for (const PayRule& rule : kPayRules)
        if (ruleMatches(rule, left, centre, right)) return {rule.pay, rule.kind};
    return {0, PayKind::none};
}

}  // namespace velmo
