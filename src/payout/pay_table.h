// The pay table of one payline.
#pragma once

#include <array>
#include <cstdint>

#include "core/game_state.h"
#include "reels/payline_rows.h"

namespace velmo {

enum class PayKind { none, bigBonus, regularBonus, smallWin };

struct LineWin {
    int pay;
    PayKind kind;
};

// A pay-table cell: a symbol 1..7, or one of these.
inline constexpr int kAnySymbol = 0;
inline constexpr int kNotSeven = -7;

// What a bonus line pays; a game's total tells a bonus game by them.
inline constexpr int kBigBonusPay = 365;
inline constexpr int kRegularBonusPay = 90;

struct PayRule {
    int left;
    int centre;
    int right;
    int pay;
    PayKind kind;
};

// The rules in the order they are tried; no two of them match the same triple.
inline constexpr std::array<PayRule, 10> kPayRules = {{
    {1, 1, 1, kBigBonusPay, PayKind::bigBonus},
    {2, 2, 1, kBigBonusPay, PayKind::bigBonus},
    {2, 2, 2, kRegularBonusPay, PayKind::regularBonus},
    {1, 1, 2, kRegularBonusPay, PayKind::regularBonus},
    {3, 3, 3, 15, PayKind::smallWin},
    {4, 4, 4, 5, PayKind::smallWin},
    {5, 5, 5, 8, PayKind::smallWin},
    {6, 6, 6, 8, PayKind::smallWin},
    {7, 7, kAnySymbol, 2, PayKind::smallWin},
    {7, kNotSeven, kAnySymbol, 1, PayKind::smallWin},
}};

// The small wins' rules, 3-3-3 to 7-any, are the table's last six.
inline constexpr int kFirstSmallWinRule = 4;
inline constexpr int kSmallWinRules = 6;
static_assert(kFirstSmallWinRule + kSmallWinRules == kPayRules.size());
static_assert(kPayRules[kFirstSmallWinRule - 1].kind != PayKind::smallWin);
static_assert(kPayRules[kFirstSmallWinRule].kind == PayKind::smallWin);

bool ruleMatches(const PayRule& rule, int left, int centre, int right);

// Bit k set when the first rule matching (left, centre, right) is small-win rule k (rule
// kFirstSmallWinRule + k); 0 for every other triple.
unsigned smallWinRuleBit(int left, int centre, int right);

// The pay and kind of the first rule in order matching (left, centre, right).
LineWin firstMatchingRule(int left, int centre, int right);

// Every triple of symbols 1..7 looked up once, by [left - 1][centre - 1][right - 1].
using TripleWins = std::array<std::array<std::array<LineWin, kSymbols>, kSymbols>, kSymbols>;
extern const TripleWins kTripleWins;

// The same wins in one word each for the values 0..7 (the symbols and 0), by one index per
// triple: the five lines of a game are five look-ups in one small table. Bits 0..8 hold the pay,
// bit 9 says big bonus, bit 10 regular bonus; bits 11, 12 and 13 say the pay is 15, 365 or 90,
// the pays that override a game's sum; a line that pays has every lamp bit set from bit 16 on,
// so that a line's own lamp is one mask away; bits 24 to 29 are smallWinRuleBit's.
using PackedWin = std::uint32_t;
inline constexpr int kPackedSymbolMask = 7;
inline constexpr int kPackedPayMask = 0x1FF;
inline constexpr unsigned kPackedBigBit = 1u << 9;
inline constexpr unsigned kPackedRegularBit = 1u << 10;
inline constexpr unsigned kPackedBonusBits = kPackedBigBit | kPackedRegularBit;
inline constexpr unsigned kPackedPays15Bit = 1u << 11;
inline constexpr unsigned kPackedPays365Bit = 1u << 12;
inline constexpr unsigned kPackedPays90Bit = 1u << 13;
inline constexpr int kPackedLampShift = 16;
inline constexpr unsigned kPackedLamps = 0x1Fu << kPackedLampShift;
inline constexpr int kPackedSmallWinShift = 24;
static_assert(kBigBonusPay <= kPackedPayMask);

inline constexpr int packedTriple(int left, int centre, int right) {
    return left << 6 | centre << 3 | right;
}
extern const std::array<PackedWin, 512> kPackedWins;

// The bonus a packed win pays, none for every other.
inline PayKind packedBonusKind(PackedWin win) {
    if ((win & kPackedBigBit) != 0) return PayKind::bigBonus;
    if ((win & kPackedRegularBit) != 0) return PayKind::regularBonus;
    return PayKind::none;
}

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

}  // namespace velmo
