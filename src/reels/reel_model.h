// The reel model: stop arithmetic around a strip, the per-step motion and count-down of the
// three reels, the rows in view and the seven-symbol window the stop controls choose from.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/game_state.h"

namespace velmo {

inline constexpr int kLeftReel = 1;
inline constexpr int kCentreReel = 2;
inline constexpr int kRightReel = 3;

// The three rows a reel shows, numbered as the centre stop control numbers the left rows.
enum class ReelRow : int { Bottom = 1, Middle = 2, Top = 3 };

// The stop d places after stop p around the 21-stop strip (d from -20 upward).
inline int stopAt(int p, int d) {
    // Every use in the game stays within one turn either way, where the wrap is one step; the
    // division gives the same for the rest.
    const int q = p + d;
    if (q >= 1 && q <= kStops) return q;
    if (q > kStops && q <= 2 * kStops) return q - kStops;
    if (q < 1 && q >= 1 - kStops) return q + kStops;
    return (p + d + kStops - 1) % kStops + 1;
}

// One reel step: every reel not at rest moves on one stop, left to right. Run at every pass.
inline void stepReels(GameState& g) {
    for (int r = 1; r <= kReels; ++r) {
        if (g.ReelState[r] != 1) g.ReelPos[r] = static_cast<int16>(stopAt(g.ReelPos[r], 1));
    }
}

// Every stopping reel has one stop fewer to go. Run at every pass.
inline void countDownReels(GameState& g) {
    for (int r = 1; r <= kReels; ++r) {
        if (g.ReelState[r] > 1) --g.ReelState[r];
    }
}

// The symbol that reel `reel` shows on `row` at its current position.
inline int reelSymbol(const GameState& g, int reel, ReelRow row) {
    // The top row shows the reel's own stop; each row below it the stop before.
    const int below = static_cast<int>(ReelRow::Top) - static_cast<int>(row);
    const int p = g.ReelPos[reel];
    if (p >= 1 && p <= kStops) return g.PaddedStrip[reel][p - below + 2];
    return g.ReelStrip[reel][stopAt(p, -below)];
}

// Whether a reel position is a stop of the strip, 1..21.
inline bool onStrip(int position) {
    return static_cast<unsigned>(position - 1) < static_cast<unsigned>(kStops);
}

// Entries `position` to `position` + 3 of a reel's padded strip as one word, a 16-bit lane an
// entry, the first in the lowest: compared whole, or read lane by lane.
inline std::uint64_t paddedStripWord(const GameState& g, int reel, std::size_t position) {
    const int16* entries = &g.PaddedStrip[reel][position];
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, entries, sizeof word);
    } else {
        for (int k = 0; k < 4; ++k)
            word |= std::uint64_t{static_cast<std::uint16_t>(entries[k])} << 16 * k;
    }
    return word;
}

// The window of a position outside 1..21, stop by stop round the strip.
void fillSymbolWindowByStops(GameState& g, int reel);

// The window of a reel at stop p, 1..21, of its strip: one copy from the padded strip.
inline void copyStripWindow(GameState& g, int reel, int p) {
    std::memcpy(&g.SymbolWindow[1], &g.PaddedStrip[reel][p], 7 * sizeof(int16));
}

// SymbolWindow[1..7] = the symbols two stops below to four stops above the reel's position;
// entries 1..3 are its bottom, middle and top rows as it stands now. Each reel stop fills it,
// three times a game, so the usual case is a copy kept inline: the padded strip, filled at start,
// holds every window of a stop straight through.
inline void fillSymbolWindow(GameState& g, int reel) {
    const int p = g.ReelPos[reel];
    if (onStrip(p)) {
        copyStripWindow(g, reel, p);
        return;
    }
    fillSymbolWindowByStops(g, reel);
}

}  // namespace velmo
