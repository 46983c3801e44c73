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

// Which line a pair is on does not matter: each slide is tried against every line.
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
constexpr int combinationOf(int pair, int right) {
    if (pair == 1 || pair == 2) return right == 1 || right == 2 ? right : 0;
    if (pair >= 3 && pair <= 6 && right == pair) return pair;
    return 0;
}

// combinationOf for every pair 0..7 and right symbol 0..7, worked out by the compiler: the right
// stop looks it up 25 times, and a table has no branch to mispredict.
constexpr auto kCombinationOf = [] {
    std::array<std::array<std::uint8_t, kSymbols + 1>, kSymbols + 1> table{};
    for (int pair = 0; pair <= kSymbols; ++pair)
        for (int right = 0; right <= kSymbols; ++right)
            table[pair][right] = static_cast<std::uint8_t>(combinationOf(pair, right));
    return table;
}();

int firstSmallestFree(const RightStopTables& tables) {
    const unsigned free = ~tables.slidesLiningUp() & 0b111110u;
    // Every slide completes something; the strips never allow it. Stop where it stands.
    return free == 0 ? 1 : std::countr_zero(free);
}

}  // namespace

RightStopTables buildRightStopTables(const GameState& g) {
    LinePair lines[kPaylineCount];
    formLinePairs(g, lines);
    // Every slide looked up for each line with a pair; a pair of 7s completes nothing, entry 0.
    RightStopTables tables;
    for (const LinePair& line : lines) {
        if (line.symbol == 0) continue;
        const auto& completes = kCombinationOf[static_cast<std::size_t>(line.symbol)];
        for (int e = 1; e <= kRightSlides; ++e) {
            const int right = g.SymbolWindow[e + line.rowOffset];
            tables.Slides[completes[static_cast<std::size_t>(right)]] |=
                static_cast<std::uint8_t>(1u << e);
        }
    }
    return tables;
}

int chooseRightSlide(const GameState& g, const RightStopTables& tables) {
    const auto& flags = g.BonusFlags;
    for (int k = 1; k <= 4; ++k) {
        if (flags[k] == 1 && tables.Slides[k] != 0) return tables.firstSlide(k);
    }
    // Flag 5 pays 8 by three 5s or three 6s, and is served only while a bonus is pending.
    if (flags[1] + flags[2] != 0 && flags[5] == 1) {
        if (tables.Slides[5] != 0) return tables.firstSlide(5);
        if (tables.Slides[6] != 0) return tables.firstSlide(6);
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
