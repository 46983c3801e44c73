// GameState: every variable of one machine, from the constant tables to the saved record. One
// object per machine; arrays are 1-based like the game's own (index 0 is unused). It is data
// only: a copy is a whole machine's state, two states compare field by field, and the services
// a machine runs on are kept beside it (core/machine.h), never in it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/random.h"

namespace velmo {

using int16 = std::int16_t;

inline constexpr int kReels = 3;
inline constexpr int kStops = 21;
inline constexpr int kSymbols = 7;
inline constexpr int kPaddedStops = 32;

// The payout balance's middle: where start-up and every bonus put it, and the line the small-win
// lottery tells a low balance from a high one by.
inline constexpr int16 kBalanceMiddle = 256;

template <int N>
using Table1 = std::array<int16, N + 1>;
template <int Rows, int Columns>
using Table2 = std::array<std::array<int16, Columns + 1>, Rows + 1>;

struct GameState {
    // Constant tables, filled by start-up.
    std::array<std::string, kSymbols + 1> SymbolTopRow;
    std::array<std::string, kSymbols + 1> SymbolBottomRow;
    Table1<kSymbols> SymbolColour{};
    Table2<kReels, kStops> ReelStrip{};
    // Each strip around from two stops before its first: PaddedStrip[r][p + 2] = ReelStrip[r]'s
    // stop p for p = -1..29, wrapped, so that any rows or window read around a stop go straight.
    std::array<std::array<int16, kPaddedStops>, kReels + 1> PaddedStrip{};
    Table2<kReels, kStops> GlyphVariant{};
    Table2<2, kStops> LeftBonusSlide{};
    Table2<2, 6> BonusThreshold{};

    // Machine program.
    int16 MachineType = 0;
    int16 Setting = 0;
    int16 StreakChance = 0;
    int16 StreakActive = 0;
    int16 StreakGamesLeft = 0;

    // Reels.
    Table1<kReels> ReelPos{};
    Table1<kReels> ReelState{};
    Table1<7> SymbolWindow{};

    // Game flags and counters.
    Table1<6> BonusFlags{};
    int16 ReachLamp = 0;
    int16 PayoutDone = 0;
    int16 PayoutBalance = 0;
    int16 RandomHigh = 0;
    int16 RandomLow = 0;
    int16 RandomWide = 0;
    int16 GamesSinceBonus = 0;

    // Saved record.
    int16 Medals = 0;
    int16 BigBonusCount = 0;
    int16 RegularBonusCount = 0;
    int16 ReelWeight = 0;
    int16 AutoDemo = 0;
    int16 BonusMusic = 0;
    int16 SavedSpare2 = 0;
    int16 SavedSpare5 = 0;
    int16 SavedSpare6 = 0;
    int16 SavedSpare7 = 0;
    int16 SavedSpare9 = 0;
    int16 SavedSpare10 = 0;

    // Screen anchors.
    int16 WindowCol = 0;
    int16 WindowRow = 0;
    int16 CoinCol = 0;
    int16 CoinRow = 0;

    // The machine's own random-number generator.
    RandomGenerator Random;

    bool operator==(const GameState&) const = default;
};

}  // namespace velmo
