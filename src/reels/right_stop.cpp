// The right reel's stop: complete what a flag calls for, otherwise avoid every combination.
#include "reels/right_stop.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/screen_calls.h"
#include "reels/payline_rows.h"
#include "reels/reel_model.h"

namespace velmo {
namespace {

// Bit w of byte v: entry w (1..7) of SymbolWindow shows symbol v (symbols are 1..7). Shifted
// down by a line's row offset, bit e of byte v says that slide e puts v on that line's row.
std::uint64_t windowBySymbol(const GameState& g) {
    std::uint64_t bits = 0;
    for (int w = 1; w <= 7; ++w) bits |= std::uint64_t{1} << (8 * (g.SymbolWindow[w] & 7) + w);
    return bits;
}

// For the pair a line shows on the left and centre reels (0 when they differ), the bytes of
// the right symbols that complete a combination, bits 1..5 of each: a bonus pair is completed by
// either bonus symbol, the right one telling big (1) from regular (2); 3..6 by the same symbol;
// a pair of 7s by nothing. The byte of a right symbol is the combination it completes.
constexpr auto kCompletingBytes = [] {
    constexpr std::uint64_t slides = 0b111110;
    std::array<std::uint64_t, kSymbols + 1> masks{};
    masks[1] = masks[2] = slides << 8 | slides << 16;
    for (int pair = 3; pair <= 6; ++pair)
        masks[static_cast<std::size_t>(pair)] = slides << 8 * pair;
    return masks;
}();

int firstSmallestFree(const RightStopTables& tables) {
    const unsigned free = ~tables.slidesLiningUp() & 0b111110u;
    // Every slide completes something; the strips never allow it. Stop where it stands.
    return free == 0 ? 1 : std::countr_zero(free);
}

}  // namespace

RightStopTables buildRightStopTables(const GameState& g) {
    const auto left = reelRows(g, kLeftReel);
    const auto centre = reelRows(g, kCentreReel);
    const std::uint64_t window = windowBySymbol(g);
    // Every line at once: which line a pair is on only sets the row the right reel must show.
    std::uint64_t completed = 0;
    for (const Payline& line : kPaylines) {
        const int l = onLine(left, line, kLeftReel);
        const std::uint64_t pair = l == onLine(centre, line, kCentreReel) ? ~std::uint64_t{0} : 0;
        const int rowOffset = static_cast<int>(line.rows[kRightReel - 1]) - 1;
        completed |= window >> rowOffset & kCompletingBytes[static_cast<std::size_t>(l & 7)] & pair;
    }
    // Byte k is Slides[k]: the whole table in one register.
    RightStopTables tables;
    if constexpr (std::endian::native == std::endian::little) {
        // memcpy rather than std::bit_cast, which the browser's library lacks.
        static_assert(sizeof tables.Slides == sizeof completed);
        std::memcpy(tables.Slides.data(), &completed, sizeof completed);
    } else {
        for (int k = 1; k <= kCombinations; ++k)
            tables.Slides[static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(completed >> 8 * k);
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

int stopRightReel(Machine& g) {
    fillSymbolWindow(g, kRightReel);
    const int slide = chooseRightSlide(g, buildRightStopTables(g));
    // Text printed after a right stop comes out white.
    setTextColour(g, 7);
    return slide;
}

}  // namespace velmo
