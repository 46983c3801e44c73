// Looking a payline's three symbols up in the pay table.
#include "payout/pay_table.h"

#include <cstddef>

namespace velmo {
namespace {

// The wildcards are tested before equality, so a cell of 0 accepts every value, 0 and negatives
// included, and kNotSeven accepts anything but 7. Thus (7, 0, 3) matches the last rule and pays 1.
constexpr bool cellMatches(int cell, int symbol) {
    if (cell == kAnySymbol) return true;
    if (cell == kNotSeven) return symbol != 7;
    return cell == symbol;
}

constexpr bool matches(const PayRule& rule, int left, int centre, int right) {
    return cellMatches(rule.left, left) && cellMatches(rule.centre, centre) &&
           cellMatches(rule.right, right);
}

// The place of the first rule matching in kPayRules, -1 for none.
constexpr int firstMatchPlace(int left, int centre, int right) {
    for (std::size_t place = 0; place < kPayRules.size(); ++place)
        if (matches(kPayRules[place], left, centre, right)) return static_cast<int>(place);
    return -1;
}

constexpr LineWin firstMatch(int left, int centre, int right) {
    const int place = firstMatchPlace(left, centre, right);
    if (place < 0) return {0, PayKind::none};
    const PayRule& rule = kPayRules[static_cast<std::size_t>(place)];
    return {rule.pay, rule.kind};
}

constexpr unsigned smallWinBitOf(int left, int centre, int right) {
    // Without a match the place is -1 and k is -5; the bonus rules give -4 to -1. The test for k
    // >= 0 keeps these from the shift, where a negative count is undefined. 7-7-3 matches place 8,
    // so k is 4 and the result 16.
    const int k = firstMatchPlace(left, centre, right) - kFirstSmallWinRule;
    return k >= 0 && k < kSmallWinRules ? 1u << k : 0u;
}

}  // namespace

bool ruleMatches(const PayRule& rule, int left, int centre, int right) {
    return matches(rule, left, centre, right);
}

LineWin firstMatchingRule(int left, int centre, int right) {
    return firstMatch(left, centre, right);
}

unsigned smallWinRuleBit(int left, int centre, int right) {
    return smallWinBitOf(left, centre, right);
}

// Worked out by the compiler, so the table is in place before any code runs.
constexpr TripleWins kTripleWins = [] {
    TripleWins wins{};
    // A triple holding 0 has no entry here, so payTableLookup sends it to firstMatchingRule
    // instead.
    for (int l = 1; l <= kSymbols; ++l)
        for (int c = 1; c <= kSymbols; ++c)
            for (int r = 1; r <= kSymbols; ++r) wins[l - 1][c - 1][r - 1] = firstMatch(l, c, r);
    return wins;
}();

constexpr std::array<PackedWin, 512> kPackedWins = [] {
    std::array<PackedWin, 512> wins{};
    for (int l = 0; l <= kPackedSymbolMask; ++l)
        for (int c = 0; c <= kPackedSymbolMask; ++c)
            for (int r = 0; r <= kPackedSymbolMask; ++r) {
                const LineWin win = firstMatch(l, c, r);
                PackedWin packed = static_cast<PackedWin>(win.pay);
                if (win.kind == PayKind::bigBonus) packed |= kPackedBigBit;
                if (win.kind == PayKind::regularBonus) packed |= kPackedRegularBit;
                // A sum cannot show which pays made it, 8 + 5 + 2 being 15 too; these bits survive
                // the OR over the lines, so packedTotal can still tell.
                if (win.pay == 15) packed |= kPackedPays15Bit;
                if (win.pay == kBigBonusPay) packed |= kPackedPays365Bit;
                if (win.pay == kRegularBonusPay) packed |= kPackedPays90Bit;
                if (win.pay > 0) packed |= kPackedLamps;
                // 4-4-4 is place 5, so its bit 1 lands on bit 25; with pay 5 and the lamps the
                // word is 0x021F0005, stored at index 256 + 32 + 4 = 292.
                packed |= smallWinBitOf(l, c, r) << kPackedSmallWinShift;
                wins[static_cast<std::size_t>(packedTriple(l, c, r))] = packed;
            }
    return wins;
}();

}  // namespace velmo
