// The flag lottery run at every lever pull: bonus draw, small-win draw and the consecutive-bonus
// streaks of machine types 1 and 2.
#pragma once

#include "core/machine.h"

namespace velmo {

// BonusFlags indices.
inline constexpr int kBigBonusFlag = 1;
inline constexpr int kRegularBonusFlag = 2;
inline constexpr int kFirstSmallWinFlag = 3;
inline constexpr int kLastSmallWinFlag = 6;

// Draws the game's flags; the whole lottery, in the game's order.
void drawFlags(Machine& g);

// The steps of drawFlags, each usable on its own.

// Clears the small-win flags 3..6; the bonus flags stay.
void clearSmallWinFlags(GameState& g);
// True while a big- or regular-bonus flag is held.
bool bonusFlagHeld(const GameState& g);
// Compares b = RandomHigh * 256 + RandomLow with the setting's thresholds. On a hit sets the big
// or regular flag, puts PayoutBalance back to kBalanceMiddle and returns true. Takes no random
// number; the caller skips it while a bonus flag is held.
bool bonusDraw(GameState& g);
// The flag 3..6 whose band holds w (0..8191), or 0 when w lies beyond the last band.
int smallWinBand(int w, bool bonusHeld, bool balanceAboveMiddle);
// Sets the small-win flag of RandomWide's band. Takes no random number.
void smallWinDraw(GameState& g);
// While a streak runs: counts it down and forces the big flag one time in 16 (one draw(16)).
void streakCountdown(GameState& g);
// While no streak runs: the entry test of machine types 1 and 2 (type 3 has none).
void streakEntry(GameState& g);

}  // namespace velmo
