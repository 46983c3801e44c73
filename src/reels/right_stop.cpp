// The right reel's stop: complete what a flag calls for, otherwise avoid every combination.
#include "reels/right_stop.h"

#include "core/screen_calls.h"
#include "reels/payline_rows.h"
#include "reels/reel_model.h"

namespace velmo {
namespace {

struct LinePair {
    int symbol;     // what left and centre both show on the line, 0 when they differ
    int rowOffset;  // the right row completing it: 0 bottom, 1 middle, 2 top above SW[e]
};

// Which line a pair is on does not matter: each slide is tried against every open line.
void formLinePairs(const GameState& g, LinePair (&pairs)[kPaylineCount]) {
    const auto left = reelRows(g, kLeftReel);
    const auto centre = reelRows(g, kCentreReel);
    for (int i = 0; i < kPaylineCount; ++i) {
        const Payline& line = kPaylines[static_cast<std::size_t>(i)];
        const int l = onLine(left, line, kLeftReel);
        pairs[i] = {l == onLine(centre, line, kCentreReel) ? l : 0,
                    static_cast<int>(line.rows[kRightReel - 1]) - 1};
    }
}

// The combination a pair and the right symbol on its completing row make, 0 for none. A bonus
// pair is either symbol; the right symbol tells big (1) from regular (2).
int combinationOf(int pair, int right) {
    if (pair == 1 || pair == 2) return right == 1 || right == 2 ? right : 0;
    if (pair >= 3 && pair <= 6 && right == pair) return pair;
    return 0;
}

int firstSmallestFree(const RightStopTables& tables) {
    for (int e = 1; e <= kRightSlides; ++e) {
        if (tables.AnyLineUp[e] == 0) return e;
    }
    // Every slide completes something; the strips never allow it. Stop where it stands.
    return 1;
}

}  // namespace

RightStopTables buildRightStopTables(const GameState& g) {
    RightStopTables tables;
    LinePair pairs[kPaylineCount];
    formLinePairs(g, pairs);

    // Only a line whose left and centre symbols agree can be completed.
    LinePair open[kPaylineCount];
    int openLines = 0;
    for (const auto& line : pairs) {
        if (line.symbol != 0) open[openLines++] = line;
    }
    // Slides in rising order, so the first slide to complete a combination is its smallest.
    for (int e = 1; e <= kRightSlides; ++e) {
        for (int i = 0; i < openLines; ++i) {
            const LinePair& line = open[i];
            const int k = combinationOf(line.symbol, g.SymbolWindow[e + line.rowOffset]);
            if (k == 0) continue;
            tables.LineUp[e][k] = 1;
            if (tables.FirstSlide[k] == 0) tables.FirstSlide[k] = static_cast<int16>(e);
            tables.AnyLineUp[e] = 1;
        }
    }
    return tables;
}

int chooseRightSlide(const GameState& g, const RightStopTables& tables) {
    const auto& flags = g.BonusFlags;
    const auto& first = tables.FirstSlide;
    for (int k = 1; k <= 4; ++k) {
        if (flags[k] == 1 && first[k] != 0) return first[k];
    }
    // Flag 5 pays 8 by three 5s or three 6s, and is served only while a bonus is pending.
    if (flags[1] + flags[2] != 0 && flags[5] == 1) {
        if (first[5] != 0) return first[5];
        if (first[6] != 0) return first[6];
    }
    return firstSmallestFree(tables);
}

int stopRightReel(GameState& g) {
    fillSymbolWindow(g, kRightReel);
    const int slide = chooseRightSlide(g, buildRightStopTables(g));
    // Text printed after a right stop comes out white.
    setTextColour(g, 7);
    return slide;
}

}  // namespace velmo
