// The right reel's stop: complete what a flag calls for, otherwise avoid every combination.
#include "reels/right_stop.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/constant_tables.h"
#include "core/screen_calls.h"
#include "reels/payline_rows.h"
#include "reels/reel_model.h"
#include "reels/stop_flags.h"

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

// Entries `from` to `from` + 3 of a reel's padded strip past its position, as one word. The
// padded strip holds 8 entries past any stop on the strip, so two such words from a stop read
// no further than it.
std::uint64_t stripWord(const GameState& g, int reel, int position, int from) {
    static_assert(kStops + 8 <= kPaddedStops);
    return paddedStripWord(g, reel, static_cast<std::size_t>(position + from));
}

// What the right stop reads of the reels, and a little more: four entries of the left and
// centre strips from their positions (the three rows and the one above), eight of the right's
// (the window and the one above). Two views alike give the same tables; compared as words, the
// copy a test may make of other strips is told apart in a few instructions.
struct StopView {
    std::uint64_t left = 0;
    std::uint64_t centre = 0;
    std::uint64_t rightLow = 0;
    std::uint64_t rightHigh = 0;
    // This stop's share of the tables' place as the left and as the centre reel's: the place is
    // their sum and the right stop, looked up rather than multiplied.
    std::uint32_t leftPlace = 0;
    std::uint32_t centrePlace = 0;
};

// Every right stop's tables the machine's own strips can call for, worked out once: for each
// reel and stop the words the stop reads there, and for every three stops the tables. A stop
// whose reels show what the strips show there takes its tables from here; other rows are worked
// out.
class StopTableSet {
public:
    StopTableSet() {
        GameState g;
        loadConstantTables(g);
        for (int p = 1; p <= kStops; ++p) {
            const auto at = static_cast<std::size_t>(p);
            own_[at] = {stripWord(g, kLeftReel, p, 0),
                        stripWord(g, kCentreReel, p, 0),
                        stripWord(g, kRightReel, p, 0),
                        stripWord(g, kRightReel, p, 4),
                        static_cast<std::uint32_t>(place(p, 0, 0)),
                        static_cast<std::uint32_t>(place(0, p, 0))};
        }
        for (int l = 1; l <= kStops; ++l)
            for (int c = 1; c <= kStops; ++c)
                for (int r = 1; r <= kStops; ++r) {
                    g.ReelPos = {0, static_cast<int16>(l), static_cast<int16>(c),
                                 static_cast<int16>(r)};
                    fillSymbolWindow(g, kRightReel);
                    tables_[place(l, c, r)] = buildRightStopTables(g);
                }
    }

    // The tables for reels at stops l, c and r of the strip; nullptr where they show other rows
    // than the machine's own strips.
    const RightStopTables* look(const GameState& g, int l, int c, int r) const {
        const StopView& left = own_[static_cast<std::size_t>(l)];
        const StopView& centre = own_[static_cast<std::size_t>(c)];
        const StopView& right = own_[static_cast<std::size_t>(r)];
        const std::uint64_t differ = (stripWord(g, kLeftReel, l, 0) ^ left.left) |
                                     (stripWord(g, kCentreReel, c, 0) ^ centre.centre) |
                                     (stripWord(g, kRightReel, r, 0) ^ right.rightLow) |
                                     (stripWord(g, kRightReel, r, 4) ^ right.rightHigh);
        if (differ != 0) return nullptr;
        return &tables_[std::size_t{left.leftPlace} + centre.centrePlace +
                        static_cast<std::size_t>(r)];
    }

private:
    static constexpr std::size_t kStride = kStops + 1;

    static std::size_t place(int l, int c, int r) {
        return (static_cast<std::size_t>(l) * kStride + static_cast<std::size_t>(c)) * kStride +
               static_cast<std::size_t>(r);
    }

    std::array<StopView, kStride> own_{};
    // In the set itself, which lives in static storage: its place is a constant, one load fewer
    // than a vector's.
    std::array<RightStopTables, kStride * kStride * kStride> tables_{};
};

// Made at the first right stop that finds it missing; a plain load after that.
std::atomic<const StopTableSet*> madeStopTables{nullptr};

void makeStopTables() {
    static const StopTableSet tables;
    madeStopTables.store(&tables, std::memory_order_release);
}

// Text printed after a right stop comes out white.
[[gnu::noinline]] int whitenText(Machine& g, int slide) {
    setTextColour(g, 7);
    return slide;
}

int finishStop(Machine& g, int slide) {
    return g.host.screen != nullptr ? whitenText(g, slide) : slide;
}

// The stop of reels the set does not know: the tables not made yet, a reel off its strip or
// showing other rows than the machine's own strips there.
[[gnu::noinline]] int unknownStop(Machine& g) {
    if (madeStopTables.load(std::memory_order_acquire) == nullptr) makeStopTables();
    fillSymbolWindow(g, kRightReel);
    return finishStop(g, chooseRightSlide(g, buildRightStopTables(g)));
}

// The stop with one of flags 1..4 set: the flags' choice from the known tables, or for reels the
// set does not know from tables worked out. It calls nothing but at its end, as the usual one.
[[gnu::noinline]] int flaggedOrOtherStop(Machine& g, const RightStopTables* known) {
    if (known == nullptr) return unknownStop(g);
    return finishStop(g, chooseRightSlide(g, *known));
}

}  // namespace

// The usual stop calls nothing but at its end, so that it keeps nothing across a call: the
// tables looked up where the reels stand on the machine's own strips, and without flags 1..4 the
// smallest slide completing nothing, one byte of them (flag 5 is served only beside a bonus
// flag, and flag 6 plays no part here).
int stopRightReel(Machine& g) {
    const int l = g.ReelPos[kLeftReel];
    const int c = g.ReelPos[kCentreReel];
    const int r = g.ReelPos[kRightReel];
    const StopTableSet* set = madeStopTables.load(std::memory_order_acquire);
    if (set == nullptr || !onStrip(l) || !onStrip(c) || !onStrip(r))
        return flaggedOrOtherStop(g, nullptr);
    copyStripWindow(g, kRightReel, r);
    const RightStopTables* known = set->look(g, l, c, r);
    if (known == nullptr || !flagsClearThrough<4>(g)) return flaggedOrOtherStop(g, known);
    return finishStop(g, known->smallestFree());
}

}  // namespace velmo
