// The left reel's stop: a bonus symbol while a bonus is pending, the small-win flag's symbol
// otherwise, and with nothing to serve a position that keeps the self-paying 7 out of view.
#include "reels/left_stop.h"

#include "platform/random.h"
#include "reels/reel_model.h"

namespace velmo {
namespace {

constexpr int kSeven = 7;
constexpr int kSix = 6;

// Slide by the window entry of the first 7: the 7 lands on the top or bottom row, each of
// which lies on two lines.
constexpr int kSevenSlide[8] = {0, 1, 2, 1, 2, 5, 4, 5};
// Slide by the window entry of the first 6 (flag 5); a 7 may stay in view beside it.
constexpr int kSixSlide[8] = {0, 1, 1, 1, 2, 5, 4, 5};

struct TargetPattern {
    int at;      // window entry holding the target
    int clearA;  // two entries that must not hold a 7
    int clearB;
    int slide;
};

constexpr TargetPattern kTargetPatterns[] = {
    {1, 2, 3, 1}, {2, 3, 1, 1}, {3, 1, 2, 1}, {4, 3, 2, 2},
    {5, 4, 3, 5}, {6, 5, 4, 4}, {7, 6, 5, 5},
};

int firstInWindow(const GameState& g, int symbol) {
    for (int k = 1; k <= 7; ++k) {
        if (g.SymbolWindow[k] == symbol) return k;
    }
    return 0;
}

// The lottery sets at most one small-win flag; the first one set decides, 0 if it finds nothing.
int smallWinSlide(const GameState& g) {
    if (g.BonusFlags[3] != 0) return leftTargetSlide(g, 3);
    if (g.BonusFlags[4] != 0) return leftTargetSlide(g, 4);
    if (g.BonusFlags[5] != 0) return kSixSlide[firstInWindow(g, kSix)];
    return 0;
}

// A 7 on the left reel pays by itself, so an unserved game keeps every 7 out of view. Only the
// cases with a choice take a random number, one each.
int keepSevenOutSlide(GameState& g) {
    const auto& sw = g.SymbolWindow;
    if (sw[1] == kSeven || sw[2] == kSeven || sw[3] == kSeven) return 4;
    if (sw[4] == kSeven) return 1;
    if (sw[5] == kSeven || sw[6] == kSeven) return scaledFloor(g.Random.random(), 5) % 2 + 1;
    if (sw[7] == kSeven) return scaledFloor(g.Random.random(), 5) % 3 + 1;
    return scaledFloor(g.Random.random(), 4) + 1;
}

}  // namespace

int leftTargetSlide(const GameState& g, int target) {
    const auto& sw = g.SymbolWindow;
    for (const auto& pattern : kTargetPatterns) {
        if (sw[pattern.at] == target && sw[pattern.clearA] != kSeven &&
            sw[pattern.clearB] != kSeven) {
            return pattern.slide;
        }
    }
    return 0;
}

int stopLeftReel(GameState& g) {
    fillSymbolWindow(g, kLeftReel);

    // A pending bonus follows the fixed table; the big bonus wins when both are set.
    if (g.BonusFlags[1] == 1 || g.BonusFlags[2] == 1) {
        const int table = g.BonusFlags[1] == 1 ? 1 : 2;
        return g.LeftBonusSlide[table][g.ReelPos[kLeftReel]] + 1;
    }

    if (g.BonusFlags[6] != 0) {
        const int k = firstInWindow(g, kSeven);
        if (k != 0) return kSevenSlide[k];
    }

    const int slide = smallWinSlide(g);
    if (slide != 0) return slide;
    return keepSevenOutSlide(g);
}

}  // namespace velmo
