// The flag lottery: thresholds per setting, small-win bands by payout balance, and streaks.
#include "lottery/flag_lottery.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

constexpr std::uint64_t kLaneOnes = 0x0001'0001'0001'0001;
constexpr std::uint64_t kLaneTops = 0x8000'8000'8000'8000;

// Each row's bands by their upper ends, band k holding the values from the end of band k - 1 up
// to below its own, as four 16-bit lanes of one word, lowest band first: each lane holds 2^15
// less the end, so that adding w to every lane leaves a lane's top bit set exactly when w has
// passed its end. Beside them the factor that spreads w over the four lanes: read with the row,
// it is one multiply, where the constant would be three shifts and adds.
struct BandEndLanes {
    std::uint64_t lanes = 0;
    std::uint64_t spread = kLaneOnes;
};

constexpr auto kBandEndLanes = [] {
    std::array<BandEndLanes, 4> rows{};
    for (std::size_t row = 0; row < 4; ++row) {
        int end = 0;
        for (std::size_t band = 0; band < 4; ++band) {
            end += kSmallWinBandWidths[row][band];
            rows[row].lanes |= std::uint64_t(0x8000 - end) << (16 * band);
        }
    }
    return rows;
}();

// The lanes of a row whose band ends w has passed, each as its lane's top bit: all four lanes at
// once, so that the draw's value takes no branch the processor must guess. Exact for w from
// -24576 to 32767, where no lane leaves 0..65535: the counter's values, -8191..8191, and more.
std::uint64_t lanesPassed(int w, std::size_t row) {
    const BandEndLanes& ends = kBandEndLanes[row];
    return (ends.lanes + static_cast<std::uint64_t>(w) * ends.spread) & kLaneTops;
}

// The number of a row's bands that end at or below w: the lanes' top bits, moved to each lane's
// lowest, summed into the top lane by one multiply. Any w: one below 0 passes no end and one
// above the last passes all four, as 0 and 8192 do.
std::size_t bandsPassed(int w, std::size_t row) {
    constexpr int kLastEnd = 8192;
    const int inRange = w < 0 ? 0 : w > kLastEnd ? kLastEnd : w;
    return static_cast<std::size_t>(((lanesPassed(inRange, row) >> 15) * kLaneOnes) >> 48);
}

// Flags 3..6 as one word, 16 bits a flag, with the flag of w's band set, or none past all four,
// for w the counter's value. The ends rise, so the lanes passed are the lowest ones, and the
// band's flag is the first lane not passed: its top bit, the lowest of those left, moved to the
// lane's lowest.
std::uint64_t smallWinFlagWord(int w, std::size_t row) {
    const std::uint64_t ahead = ~lanesPassed(w, row) & kLaneTops;
    return (ahead & (0 - ahead)) >> 15;
}

std::size_t bandRow(bool bonusHeld, bool balanceAboveMiddle) {
    return (balanceAboveMiddle ? 2u : 0u) + (bonusHeld ? 1u : 0u);
}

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
    return kFlagAfterBands[bandsPassed(w, bandRow(bonusHeld, balanceAboveMiddle))];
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

namespace {

// Flags 3..6 as a word from smallWinFlagWord, written whole: the cleared flags and the drawn
// one in one store.
void writeSmallWinFlags(GameState& g, std::uint64_t word) {
    static_assert(kLastSmallWinFlag - kFirstSmallWinFlag + 1 == 4);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&g.BonusFlags[kFirstSmallWinFlag], &word, sizeof word);
    } else {
        for (int i = 0; i < 4; ++i)
            g.BonusFlags[static_cast<std::size_t>(kFirstSmallWinFlag + i)] =
                static_cast<int16>(word >> (16 * i) & 1u);
    }
}

// The steps after the small win, where some can act: a streak running, a machine type with an
// entry test, or a screen whose text comes out white from here.
[[gnu::noinline]] void streaksAndColour(Machine& g) {
    streakCountdown(g);
    streakEntry(g);
    setTextColour(g, 7);
}

}  // namespace

// The steps in the game's order, but for the colour: it changes nothing the draws read, and
// set last it leaves the lottery nothing to keep across a call.
void drawFlags(Machine& g) {
    advanceRandomCounters(g);
    const bool held = bonusFlagHeld(g);
    // A bonus drawn in this game takes the place of the small win; a carried one does not.
    const bool bonusDrawnNow = !held && bonusDraw(g);
    const std::uint64_t smallWin =
        bonusDrawnNow
            ? 0
            : smallWinFlagWord(g.RandomWide, bandRow(held, g.PayoutBalance > kBalanceMiddle));
    writeSmallWinFlags(g, smallWin);
    if (g.StreakActive != 0 || g.MachineType != 3 || g.host.screen != nullptr) streaksAndColour(g);
}

}  // namespace velmo
