// The right reel's stop: complete what a flag calls for, otherwise avoid every combination.
#include "reels/right_stop.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/constant_tables.h"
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
    tables.Slides[0] = static_cast<std::uint8_t>(firstSmallestFree(tables));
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
    return tables.smallestFree();
}

namespace {

// A reel's `count` (up to 4) padded-strip entries from `from` stops past its position, in one
// word, 16 bits an entry.
std::uint64_t stripWord(const GameState& g, int reel, int from, int count) {
    const int16* entries = &g.PaddedStrip[reel][static_cast<std::size_t>(g.ReelPos[reel] + from)];
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The padded strip holds 4 entries past any window, so the whole word may be read.
        static_assert(kStops + 4 + 4 <= kPaddedStops);
        std::memcpy(&word, entries, sizeof word);
        return count == 4 ? word : word & ((std::uint64_t{1} << 16 * count) - 1);
    }
    for (int k = 0; k < count; ++k)
        word |= std::uint64_t{static_cast<std::uint16_t>(entries[k])} << 16 * k;
    return word;
}

// What the right stop reads of the reels: the left and centre reels' rows and the seven stops
// of the right reel's window, in three words.
struct StopView {
    std::uint64_t left;
    std::uint64_t centre;
    std::uint64_t rightLow;   // the window's entries 1..4
    std::uint64_t rightHigh;  // entries 5..7

    static StopView of(const GameState& g) {
        return {stripWord(g, kLeftReel, 0, 3), stripWord(g, kCentreReel, 0, 3),
                stripWord(g, kRightReel, 0, 4), stripWord(g, kRightReel, 4, 3)};
    }
    bool operator==(const StopView&) const = default;
};

// Every right stop's tables the machine's own strips can call for, worked out once: for each
// reel and stop what the stop reads there, and for every three stops the tables. A stop whose
// reels show what the strips show there takes its tables from here; other rows are worked out.
class StopTableSet {
public:
    StopTableSet() {
        GameState g;
        loadConstantTables(g);
        for (int l = 1; l <= kStops; ++l)
            for (int c = 1; c <= kStops; ++c)
                for (int r = 1; r <= kStops; ++r) {
                    g.ReelPos = {0, static_cast<int16>(l), static_cast<int16>(c),
                                 static_cast<int16>(r)};
                    fillSymbolWindow(g, kRightReel);
                    tables_[place(l, c, r)] = buildRightStopTables(g);
                    if (l == 1 && c == 1) right_[static_cast<std::size_t>(r)] = StopView::of(g);
                    if (l == 1 && r == 1) centre_[static_cast<std::size_t>(c)] = StopView::of(g);
                    if (c == 1 && r == 1) left_[static_cast<std::size_t>(l)] = StopView::of(g);
                }
    }

    // The tables for the reels as they stand, all three on their strips; nullptr where they show
    // other rows than the machine's own strips.
    const RightStopTables* look(const GameState& g) const {
        const auto l = static_cast<std::size_t>(g.ReelPos[kLeftReel]);
        const auto c = static_cast<std::size_t>(g.ReelPos[kCentreReel]);
        const auto r = static_cast<std::size_t>(g.ReelPos[kRightReel]);
        const StopView view = StopView::of(g);
        const std::uint64_t differ =
            (view.left ^ left_[l].left) | (view.centre ^ centre_[c].centre) |
            (view.rightLow ^ right_[r].rightLow) | (view.rightHigh ^ right_[r].rightHigh);
        return differ != 0
                   ? nullptr
                   : &tables_[place(static_cast<int>(l), static_cast<int>(c), static_cast<int>(r))];
    }

private:
    static constexpr std::size_t kStride = kStops + 1;

    static std::size_t place(int l, int c, int r) {
        return (static_cast<std::size_t>(l) * kStride + static_cast<std::size_t>(c)) * kStride +
               static_cast<std::size_t>(r);
    }

    std::array<StopView, kStride> left_{};
    std::array<StopView, kStride> centre_{};
    std::array<StopView, kStride> right_{};
    std::vector<RightStopTables> tables_ =
        std::vector<RightStopTables>(kStride * kStride * kStride);
};

// Made at the first right stop; a plain load after that.
std::atomic<const StopTableSet*> madeStopTables{nullptr};

[[gnu::noinline]] const StopTableSet& makeStopTables() {
    static const StopTableSet tables;
    madeStopTables.store(&tables, std::memory_order_release);
    return tables;
}

const StopTableSet& stopTables() {
    const StopTableSet* tables = madeStopTables.load(std::memory_order_acquire);
    return tables != nullptr ? *tables : makeStopTables();
}

bool onStrip(int position) {
    return static_cast<unsigned>(position - 1) < static_cast<unsigned>(kStops);
}

// The tables for the right stop, from the set where the reels stand on the machine's strips.
RightStopTables tablesForStop(const GameState& g) {
    if (onStrip(g.ReelPos[kLeftReel]) && onStrip(g.ReelPos[kCentreReel]) &&
        onStrip(g.ReelPos[kRightReel])) {
        if (const RightStopTables* known = stopTables().look(g)) return *known;
    }
    return buildRightStopTables(g);
}

}  // namespace

int stopRightReel(Machine& g) {
    fillSymbolWindow(g, kRightReel);
    const int slide = chooseRightSlide(g, tablesForStop(g));
    // Text printed after a right stop comes out white.
    setTextColour(g, 7);
    return slide;
}

}  // namespace velmo
