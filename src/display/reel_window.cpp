// The reel window, eight text rows from WindowRow - 1, reels six columns wide and eight apart.
#include "display/reel_window.h"

#include "core/screen_calls.h"
#include "reels/reel_model.h"

namespace velmo {
namespace {

// Only glyph set 1 has strings, and every stop carries it, so the symbol alone picks them.
const std::string& upperHalf(const GameState& g, int reel, int stop) {
    return g.SymbolTopRow[g.ReelStrip[reel][stop]];
}
const std::string& lowerHalf(const GameState& g, int reel, int stop) {
    return g.SymbolBottomRow[g.ReelStrip[reel][stop]];
}

// A stopped reel is not drawn; the loop spends ReelWeight counts in its place.
bool skipStoppedReel(Machine& g, int reel) {
    if (g.ReelState[reel] != 1) return false;
    waitCounts(g, g.ReelWeight);
    return true;
}

}  // namespace

void drawSymbol(Machine& g, int stop, int row, int column, int reel) {
    if (skipStoppedReel(g, reel)) return;
    setTextColour(g, g.SymbolColour[g.ReelStrip[reel][stop]]);
    printAt(g, row, column, upperHalf(g, reel, stop));
    printAt(g, row + 1, column, lowerHalf(g, reel, stop));
}

void drawSymbolTop(Machine& g, int stop, int row, int column, int reel) {
    if (skipStoppedReel(g, reel)) return;
    setTextColour(g, g.SymbolColour[g.ReelStrip[reel][stop]]);
    printAt(g, row, column, upperHalf(g, reel, stop));
}

void drawSymbolBottom(Machine& g, int stop, int row, int column, int reel) {
    if (skipStoppedReel(g, reel)) return;
    setTextColour(g, g.SymbolColour[g.ReelStrip[reel][stop]]);
    printAt(g, row, column, lowerHalf(g, reel, stop));
}

void drawReelWindow(Machine& g, int left, int centre, int right) {
    if (!g.host.screen && !g.host.clock) return;  // a simulated machine shows nothing
    const int positions[kReels + 1] = {0, left, centre, right};
    const int R = g.WindowRow;
    auto column = [&g](int reel) { return g.WindowCol + 8 * (reel - 1); };
    auto forEachReel = [&](auto draw) {
        for (int reel = 1; reel <= kReels; ++reel) draw(reel, positions[reel], column(reel));
    };

    // Half-step frame: every symbol one text row higher than where it will rest.
    forEachReel([&](int r, int p, int c) { drawSymbol(g, stopAt(p, -3), R + 5, c, r); });
    forEachReel([&](int r, int p, int c) { drawSymbol(g, stopAt(p, -2), R + 3, c, r); });
    forEachReel([&](int r, int p, int c) { drawSymbol(g, stopAt(p, -1), R + 1, c, r); });
    forEachReel([&](int r, int p, int c) { drawSymbol(g, p, R - 1, c, r); });
    // Full-step frame: top row stop p, middle p - 1, bottom p - 2, with the halves around them.
    forEachReel([&](int r, int p, int c) { drawSymbolTop(g, stopAt(p, -3), R + 6, c, r); });
    forEachReel([&](int r, int p, int c) { drawSymbol(g, stopAt(p, -2), R + 4, c, r); });
    forEachReel([&](int r, int p, int c) { drawSymbol(g, stopAt(p, -1), R + 2, c, r); });
    forEachReel([&](int r, int p, int c) { drawSymbol(g, p, R, c, r); });
    forEachReel([&](int r, int p, int c) { drawSymbolBottom(g, stopAt(p, 1), R - 1, c, r); });
}

}  // namespace velmo
