// The centre reel's stop: a bonus pair while a bonus is pending, a pair of the small-win
// flag's symbol, a middle-row 7 for the symbol-7 flag, and a refusal when nothing fits.
#include "reels/centre_stop.h"

#include <span>

#include "reels/payline_rows.h"
#include "reels/stop_flags.h"

namespace velmo {
namespace {

struct Candidate {
    int entry;  // window entry
    int slide;  // slide that brings it onto a row sharing a line with the left row
};

// Left bottom: the centre bottom (bottom line) or middle row (rising diagonal).
constexpr Candidate kBesideBottom[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}};
// Left middle: the centre middle row only (middle line).
constexpr Candidate kBesideMiddle[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}};
// Left top: the centre top (top line) or middle row (falling diagonal).
constexpr Candidate kBesideTop[] = {{3, 1}, {2, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}};

std::span<const Candidate> candidatesBeside(ReelRow leftRow) {
    switch (leftRow) {
        case ReelRow::Bottom:
            return kBesideBottom;
        case ReelRow::Middle:
            return kBesideMiddle;
        case ReelRow::Top:
            break;
    }
    return kBesideTop;
}

// Brings the first 7 among entries 2..6 to the centre's middle row, on both diagonals with the
// left reel's top and bottom rows, where the left control put its 7.
int middleSevenSlide(const GameState& g) {
    for (int k = 2; k <= 6; ++k) {
        if (g.SymbolWindow[k] == 7) return k - 1;
    }
    return 5;
}

}  // namespace

int centreTargetSlide(const GameState& g, ReelRow leftRow, int target) {
    for (const auto& candidate : candidatesBeside(leftRow)) {
        if (g.SymbolWindow[candidate.entry] == target) return candidate.slide;
    }
    return 0;
}

int centrePairSlide(const GameState& g, int symbol) {
    // Of the searches top, middle, bottom, each replacing the one before, the last one made is
    // the one kept: the search beside the lowest left row showing the symbol.
    const auto left = reelRows(g, kLeftReel);  // bottom, middle, top
    if (left[0] == symbol) return centreTargetSlide(g, ReelRow::Bottom, symbol);
    if (left[1] == symbol) return centreTargetSlide(g, ReelRow::Middle, symbol);
    if (left[2] == symbol) return centreTargetSlide(g, ReelRow::Top, symbol);
    return 0;
}

namespace {

// The stop with one of flags 1..5 set, from the window as filled.
[[gnu::noinline]] int servedCentreSlide(GameState& g) {
    const bool bonusPending = g.BonusFlags[1] != 0 || g.BonusFlags[2] != 0;
    // Either bonus symbol serves either bonus; the right reel decides which one the line pays.
    if (bonusPending) {
        if (const int s = centrePairSlide(g, 1); s != 0) return s;
        if (const int s = centrePairSlide(g, 2); s != 0) return s;
    }
    if (g.BonusFlags[3] != 0) {
        if (const int s = centrePairSlide(g, 3); s != 0) return s;
    }
    if (g.BonusFlags[4] != 0) {
        if (const int s = centrePairSlide(g, 4); s != 0) return s;
    }
    if (g.BonusFlags[1] != 1 && g.BonusFlags[2] != 1 && g.BonusFlags[6] != 0) {
        return middleSevenSlide(g);
    }
    if (g.BonusFlags[5] != 0) {
        if (const int s = centrePairSlide(g, 6); s != 0) return s;
    }

    // Some flag is set but unserved: a pair of 3s or 4s, which the right reel leaves open.
    if (const int s = centrePairSlide(g, 3); s != 0) return s;
    if (const int s = centrePairSlide(g, 4); s != 0) return s;
    if (g.BonusFlags[1] + g.BonusFlags[2] == 0) return 0;

    // A pending bonus never refuses: some pair, or a stop where the reel stands.
    if (const int s = centrePairSlide(g, 6); s != 0) return s;
    if (const int s = centrePairSlide(g, 5); s != 0) return s;
    return 1;
}

// Most games: no flag, or the symbol-7 flag alone.
int usualCentreSlide(const GameState& g) {
    return g.BonusFlags[6] != 0 ? middleSevenSlide(g) : 1;
}

[[gnu::noinline]] int offStripCentreStop(GameState& g) {
    fillSymbolWindow(g, kCentreReel);
    return flagsClearThrough<5>(g) ? usualCentreSlide(g) : servedCentreSlide(g);
}

}  // namespace

// The usual stop calls nothing, so that it keeps nothing across a call.
int stopCentreReel(GameState& g) {
    const int p = g.ReelPos[kCentreReel];
    if (!onStrip(p)) return offStripCentreStop(g);
    copyStripWindow(g, kCentreReel, p);
    return flagsClearThrough<5>(g) ? usualCentreSlide(g) : servedCentreSlide(g);
}

}  // namespace velmo
