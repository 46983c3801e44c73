// The flag lottery: thresholds per setting, small-win bands by payout balance, and streaks.
#include "lottery/flag_lottery.h"

#include <array>
#include <cstddef>

#include "core/screen_calls.h"
#include "lottery/random_counters.h"
#include "platform/fault.h"

namespace velmo {
namespace {

// Band widths of flags 3, 4, 5 and 6 as the draw walks them, one row per case. A value past the
// last band of a row without a held bonus flag draws nothing; the rows with one cover all 8192.
constexpr int kSmallWinBandWidths[4][4] = {
    {100, 1250, 186, 315},   // balance <= 256, no bonus flag held
    {10, 20, 250, 7912},     // balance <= 256, a bonus flag held
    {100, 1250, 248, 2700},  // balance > 256, no bonus flag held
    {10, 20, 5100, 3062},    // balance > 256, a bonus flag held
};

// Each row's bands as their upper ends: band k holds the values from the end of band k - 1 up to
// below its own.
constexpr auto kSmallWinBandEnds = [] {
    std::array<std::array<int, 4>, 4> ends{};
    for (std::size_t row = 0; row < 4; ++row) {
        int end = 0;
        for (std::size_t band = 0; band < 4; ++band) {
            end += kSmallWinBandWidths[row][band];
            ends[row][band] = end;
        }
    }
    return ends;
}();

// The flag of a value past that many band ends: 0 past all four.
constexpr int kFlagAfterBands[5] = {3, 4, 5, 6, 0};

constexpr int kForcedBigChance = 16;
constexpr int kEntryDraw = 2048;
constexpr int kType1StreakGames = 100;

void setFlag(GameState& g, int flag) {
    g.BonusFlags[flag] = 1;
}

void enterStreak(GameState& g, int games) {
    g.StreakActive = 1;
    g.StreakGamesLeft = static_cast<int16>(games);
}

// Type 2: the entry chance is (100 div StreakChance) in 2048 and the streak lasts StreakChance
// games; a new luck value is drawn after every test, entered or not.
void luckDrivenEntry(GameState& g) {
    if (g.StreakChance == 0) raiseFault(FaultCode::DivisionByZero, FaultPlace::StreakChanceZero);
    const int x = g.Random.draw(kEntryDraw) + 1;
    if (x <= 100 / g.StreakChance) enterStreak(g, g.StreakChance);
    g.StreakChance = static_cast<int16>(g.Random.draw(100) + 1);
}

// Type 1: one chance in 2048 of a 100-game streak.
void forcedEntry(GameState& g) {
    const int x = g.Random.draw(kEntryDraw) + 1;
    if (x == 2) enterStreak(g, kType1StreakGames);
}

}  // namespace

void clearSmallWinFlags(GameState& g) {
    for (int i = kFirstSmallWinFlag; i <= kLastSmallWinFlag; ++i) g.BonusFlags[i] = 0;
}

bool bonusFlagHeld(const GameState& g) {
    return g.BonusFlags[kBigBonusFlag] == 1 || g.BonusFlags[kRegularBonusFlag] == 1;
}

bool bonusDraw(GameState& g) {
    const int b = g.RandomHigh * 256 + g.RandomLow;
    const int big = g.BonusThreshold[1][g.Setting];
    const int regular = g.BonusThreshold[2][g.Setting];
    if (b < big) {
        setFlag(g, kBigBonusFlag);
    } else if (b < big + regular) {
        setFlag(g, kRegularBonusFlag);
    } else {
        return false;
    }
    g.PayoutBalance = kBalanceMiddle;
    return true;
}

int smallWinBand(int w, bool bonusHeld, bool balanceAboveMiddle) {
    const auto& ends = kSmallWinBandEnds[(balanceAboveMiddle ? 2u : 0u) + (bonusHeld ? 1u : 0u)];
    // The band is the number of bands that end at or below w: counted, not searched, so that the
    // draw's value takes no branch the processor must guess.
    int passed = 0;
    for (int end : ends) passed += w >= end ? 1 : 0;
    return kFlagAfterBands[static_cast<std::size_t>(passed)];
}

void smallWinDraw(GameState& g) {
    const int flag = smallWinBand(g.RandomWide, bonusFlagHeld(g), g.PayoutBalance > kBalanceMiddle);
    // Set without a branch on the draw: a value past the last band writes the unused entry 0
    // with what it holds.
    const int16 unused = g.BonusFlags[0];
    g.BonusFlags[static_cast<std::size_t>(flag)] = flag != 0 ? int16{1} : unused;
}

void streakCountdown(GameState& g) {
    if (g.StreakActive == 0) return;
    g.StreakGamesLeft = static_cast<int16>(g.StreakGamesLeft - 1);
    if (g.StreakGamesLeft == 0) g.StreakActive = 0;
    // The streak's own big flag leaves the balance and this game's small-win flag alone.
    if (g.Random.draw(kForcedBigChance) + 1 == 2) setFlag(g, kBigBonusFlag);
}

void streakEntry(GameState& g) {
    if (g.MachineType == 3 || g.StreakActive == 1) return;
    if (g.MachineType == 2) {
        luckDrivenEntry(g);
    } else {
        forcedEntry(g);
    }
}

void drawFlags(Machine& g) {
    clearSmallWinFlags(g);
    advanceRandomCounters(g);
    // A bonus drawn in this game takes the place of the small win; a carried one does not.
    const bool bonusDrawnNow = !bonusFlagHeld(g) && bonusDraw(g);
    if (!bonusDrawnNow) smallWinDraw(g);
    streakCountdown(g);
    // Text printed later without a colour of its own comes out white.
    setTextColour(g, 7);
    streakEntry(g);
}

}  // namespace velmo
