// The right reel's stop control: which winning combinations each slide would complete with
// the pairs the left and centre reels show, and the slide chosen from them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "core/machine.h"

namespace velmo {

inline constexpr int kRightSlides = 5;
inline constexpr int kCombinations = 6;  // 1 big, 2 regular, 3..6 three of that symbol

// The working tables of one right stop: for each combination k, the set of slides e that
// complete it, as bit e of Slides[k]; entry 0 holds the smallest slide that completes nothing
// (1 when every slide completes something), entry 7 is unused: eight bytes fit in one register.
struct RightStopTables {
    std::array<std::uint8_t, kCombinations + 2> Slides{};

    // Slide e completes combination k.
    bool lineUp(int e, int k) const { return (Slides[k] >> e & 1u) != 0; }
    // The smallest slide completing k, or 0.
    int firstSlide(int k) const { return Slides[k] == 0 ? 0 : std::countr_zero(Slides[k]); }
    // The smallest slide completing nothing, or 1.
    int smallestFree() const { return Slides[0]; }
    // The slides completing some combination, as bits 1..5.
    unsigned slidesLiningUp() const {
        unsigned any = 0;
        for (int k = 1; k <= kCombinations; ++k) any |= Slides[k];
        return any;
    }
};

// The right reel's slide, 1..5; never refuses. Fills SymbolWindow for the right reel.
int stopRightReel(Machine& g);

// The tables for the stopped left and centre reels and SymbolWindow as filled for the right.
RightStopTables buildRightStopTables(const GameState& g);

// The slide the flags call for, or else the smallest that completes nothing.
int chooseRightSlide(const GameState& g, const RightStopTables& tables);

}  // namespace velmo
