// The right reel's stop control: which winning combinations each slide would complete with
// the pairs the left and centre reels show, and the slide chosen from them.
#pragma once

#include "core/game_state.h"

namespace velmo {

inline constexpr int kRightSlides = 5;
inline constexpr int kCombinations = 6;  // 1 big, 2 regular, 3..6 three of that symbol

// The working tables of one right stop, rebuilt at every call.
struct RightStopTables {
    Table2<kRightSlides, kCombinations> LineUp{};  // [e][k]: slide e completes combination k
    Table1<kCombinations> FirstSlide{};            // smallest e completing k, or 0
    Table1<kRightSlides> AnyLineUp{};              // 1 if slide e completes any combination
};

// The right reel's slide, 1..5; never refuses. Fills SymbolWindow for the right reel.
int stopRightReel(GameState& g);

// The tables for the stopped left and centre reels and SymbolWindow as filled for the right.
RightStopTables buildRightStopTables(const GameState& g);

// The slide the flags call for, or else the smallest that completes nothing.
int chooseRightSlide(const GameState& g, const RightStopTables& tables);

}  // namespace velmo
