// A machine as start-up leaves it, and helpers to place the reels, set the flags and
// read what a reel shows once a slide has run out.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/machine.h"
#include "game/game_fixture.h"
#include "platform/random.h"
#include "reels/payline_rows.h"
#include "reels/reel_model.h"

namespace velmo::reeltest {

// Bottom, middle and top symbols of one reel.
using Rows = std::array<int, 3>;

inline Machine makeGame() {
    return testing::freshMachine();
}

inline void placeReels(GameState& g, int left, int centre, int right) {
    g.ReelPos[kLeftReel] = static_cast<int16>(left);
    g.ReelPos[kCentreReel] = static_cast<int16>(centre);
    g.ReelPos[kRightReel] = static_cast<int16>(right);
}

inline void setFlags(GameState& g, std::initializer_list<int> setFlags) {
    for (int k = 1; k <= 6; ++k) g.BonusFlags[k] = 0;
    for (int k : setFlags) g.BonusFlags[k] = 1;
}

// Flags 1..6 from the low six bits of `mask`.
inline void setFlagMask(GameState& g, int mask) {
    for (int k = 1; k <= 6; ++k) g.BonusFlags[k] = static_cast<int16>((mask >> (k - 1)) & 1);
}

inline std::string flagText(const GameState& g) {
    std::string text;
    for (int k = 1; k <= 6; ++k) text += g.BonusFlags[k] != 0 ? '1' : '0';
    return text;
}

// Read straight from the strip: top row the stop itself, then one and two stops before it.
inline Rows rowsAt(const GameState& g, int reel, int stop) {
    const auto& strip = g.ReelStrip[reel];
    return {strip[stopAt(stop, -2)], strip[stopAt(stop, -1)], strip[stop]};
}

inline int restingStop(int position, int slide) {
    return stopAt(position, slide - 1);
}

inline bool shows(const Rows& rows, int symbol) {
    return rows[0] == symbol || rows[1] == symbol || rows[2] == symbol;
}

// The symbol of each of the five paylines through the left and centre reels: the symbol both
// show on it, or 0, in the paylines' order.
inline std::array<int, kPaylineCount> linePairs(const Rows& left, const Rows& centre) {
    std::array<int, kPaylineCount> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int l = onLine(left, kPaylines[i], kLeftReel);
        pairs[i] = l == onLine(centre, kPaylines[i], kCentreReel) ? l : 0;
    }
    return pairs;
}

inline bool pairOnSomeLine(const Rows& left, const Rows& centre, int symbol) {
    for (int s : linePairs(left, centre)) {
        if (s == symbol) return true;
    }
    return false;
}

// How many numbers the generator gave between two of its states, -1 if more than `limit`.
inline int drawsTaken(std::uint32_t before, std::uint32_t after, int limit = 16) {
    RandomGenerator counter;
    counter.setState(before);
    for (int n = 0; n <= limit; ++n) {
        if (counter.state() == after) return n;
        counter.random();
    }
    return -1;
}

}  // namespace velmo::reeltest
