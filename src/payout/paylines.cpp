// Payline evaluation over the reels' resting window.
#include "payout/paylines.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/constant_tables.h"
#include "payout/pay_table.h"
#include "record/saved_record.h"
#include "reels/reel_model.h"

namespace velmo {
namespace {

// The nine symbols in view: by reel, then by row (bottom first).
using ReelWindow = std::array<std::array<int, 3>, kReels>;

// A bonus line clears its flag and writes its bonus log entry; rare, so kept out of the loop.
[[gnu::noinline]] void bonusLine(Machine& g, PayKind kind) {
    if (kind == PayKind::bigBonus) {
        g.BonusFlags[1] = 0;
        logBigBonus(g);
    } else {
        g.BonusFlags[2] = 0;
        logRegularBonus(g);
    }
}

void bonusLineOf(Machine& g, PayKind kind) {
    if (kind == PayKind::bigBonus || kind == PayKind::regularBonus) bonusLine(g, kind);
}

// The rows of reels at positions outside the strip's 1..21, found stop by stop.
ReelWindow windowByStops(const GameState& g) {
    return {reelRows(g, kLeftReel), reelRows(g, kCentreReel), reelRows(g, kRightReel)};
}

// Where every reel stands on its strip (always, in play) the rows of each are three entries of
// the padded strip in a row, bottom first.
bool allOnStrip(const GameState& g) {
    return onStrip(g.ReelPos[kLeftReel]) && onStrip(g.ReelPos[kCentreReel]) &&
           onStrip(g.ReelPos[kRightReel]);
}

// A reel's three rows in one word, a 16-bit lane a row, bottom in the lowest; the fourth lane holds
// the next entry of the padded strip and is never read.
std::uint64_t rowsWord(const GameState& g, int reel) {
    return paddedStripWord(g, reel, static_cast<std::size_t>(g.ReelPos[reel]));
}

// The bits of the three row lanes that no value of the packed table has; negative values have them.
constexpr std::uint64_t kBeyondPacked = 0x0000'FFF8'FFF8'FFF8;
constexpr std::uint64_t kTripleMask = 0x1FF;

// The rows' words of the three reels. With the left word moved up by 6 bits and the centre one by
// 3, the lanes of the rows a line crosses, ORed, are its index into the packed table: a straight
// line is one lane of each word, a diagonal three.
struct RowWords {
    std::uint64_t left;
    std::uint64_t centre;
    std::uint64_t right;

    int lineIndex(const Payline& line) const {
        const auto lane = [](std::uint64_t word, ReelRow row) {
            return word >> 16 * (static_cast<int>(row) - 1);
        };
        const std::uint64_t triple = lane(left << 6, line.rows[0]) |
                                     lane(centre << 3, line.rows[1]) | lane(right, line.rows[2]);
        return static_cast<int>(triple & kTripleMask);
    }
    PackedWin lineWin(const Payline& line) const {
        return kPackedWins[static_cast<std::size_t>(lineIndex(line))];
    }
};

// The game's total from the lines' sum and their packed bits ORed: the sum, unless a line pays
// 15, 365 or 90, each overriding the one before; the pays that override are told by a bit each
// instead of three tests a line.
int packedTotal(int sum, PackedWin seen) {
    int total = sum;
    // Each overrides the one before.
    if ((seen & kPackedPays15Bit) != 0) total = 15;
    if ((seen & kPackedPays365Bit) != 0) total = kBigBonusPay;
    if ((seen & kPackedPays90Bit) != 0) total = kRegularBonusPay;
    return total;
}

// Every line one look-up in the packed table; the pays and lamps without a branch. `seen` gets
// the lines' packed bits ORed.
LineEvaluation packedLines(const RowWords& words, PackedWin& seen) {
    LineEvaluation result;
    seen = 0;
    PackedWin lamps = 0;
    int sum = 0;
    for (std::size_t line = 0; line < kPaylineCount; ++line) {
        const PackedWin win = words.lineWin(kPaylines[line]);
        seen |= win;
        result.pays[line] = static_cast<int>(win & kPackedPayMask);
        sum += result.pays[line];
        lamps |= win & static_cast<PackedWin>(kPaylines[line].lampBit) << kPackedLampShift;
    }
    result.lampMask = static_cast<int>(lamps >> kPackedLampShift);
    result.total = packedTotal(sum, seen);
    result.smallWinRules = seen >> kPackedSmallWinShift & ((1u << kSmallWinRules) - 1);
    return result;
}

// The bonus effects come after the pays, in the lines' order: no line's pay depends on them.
LineEvaluation evaluatePacked(Machine& g, const RowWords& words) {
    PackedWin seen = 0;
    const LineEvaluation result = packedLines(words, seen);
    // A bonus line, one game in some 150: the lines looked up again, in order.
    if ((seen & kPackedBonusBits) != 0) {
        for (const Payline& line : kPaylines) bonusLineOf(g, packedBonusKind(words.lineWin(line)));
    }
    return result;
}

// The three row lanes of a rows' word.
constexpr std::uint64_t kRowLanes = 0x0000'FFFF'FFFF'FFFF;

// One window's evaluation, as the table keeps it: the lines as evaluateLines gives them, so that
// a payout takes them where they lie; a cache line's half each.
struct alignas(32) TableWindow {
    LineEvaluation lines;
};

// The total of a window the table does not serve; no window pays less than nothing.
constexpr int kNotServed = -1;

// Every window the machine's own strips show, worked out once: for each reel and stop the rows
// it shows, and for every three stops the game's evaluation. A game whose reels show those rows
// then takes one look-up for its five lines. Other rows, and a window with a bonus line (whose
// effects the lines' order rules), go the packed table's way.
class WindowTable {
public:
    WindowTable() {
        GameState g;
        loadConstantTables(g);
        std::size_t placeStride = 1;  // the right reel's stops are next to each other
        for (int reel = kRightReel; reel >= kLeftReel; --reel) {
            for (std::size_t p = 1; p <= kStops; ++p) {
                rowsAt(reel, p) = paddedStripWord(g, reel, p) & kRowLanes;
                placeAt(reel, p) = p * placeStride;
            }
            placeStride *= kStride;
        }
        // Every window with a reel at 0, off the strip, is left not served: the look-up then
        // tests each stop against the strip's end only.
        TableWindow notServed;
        notServed.lines.total = kNotServed;
        windows_.assign(kStride * kStride * kStride, notServed);
        for (std::size_t l = 1; l <= kStops; ++l)
            for (std::size_t c = 1; c <= kStops; ++c)
                for (std::size_t r = 1; r <= kStops; ++r)
                    windows_[place(l, c, r)] = paysOf(
                        {rowsAt(kLeftReel, l), rowsAt(kCentreReel, c), rowsAt(kRightReel, r)});
    }

    // The window the reels show; null where the table does not serve it: a reel off its strip,
    // rows other than the strips' own, a bonus line.
    const LineEvaluation* look(const GameState& g) const {
        // Each position taken as its 16 bits, so that a negative one is beyond the table too.
        const std::size_t l = static_cast<std::uint16_t>(g.ReelPos[kLeftReel]);
        const std::size_t c = static_cast<std::uint16_t>(g.ReelPos[kCentreReel]);
        const std::size_t r = static_cast<std::uint16_t>(g.ReelPos[kRightReel]);
        // A stop of the strip, or 0, whose windows are not served; the padded strip holds rows
        // at 0 too.
        static_assert(kStops + 3 <= kPaddedStops);
        if (l > kStops || c > kStops || r > kStops) return nullptr;
        const std::uint64_t differ = (paddedStripWord(g, kLeftReel, l) ^ rowsAt(kLeftReel, l)) |
                                     (paddedStripWord(g, kCentreReel, c) ^ rowsAt(kCentreReel, c)) |
                                     (paddedStripWord(g, kRightReel, r) ^ rowsAt(kRightReel, r));
        if ((differ & kRowLanes) != 0) return nullptr;
        const LineEvaluation& lines = windows_[place(l, c, r)].lines;
        return lines.total != kNotServed ? &lines : nullptr;
    }

private:
    static constexpr std::size_t kStride = kStops + 1;

    // The rows a reel's strip shows at a stop.
    std::uint64_t& rowsAt(int reel, std::size_t p) { return rowsAt_[index(reel)][p]; }
    std::uint64_t rowsAt(int reel, std::size_t p) const { return rowsAt_[index(reel)][p]; }
    // A stop's share of the window's place in the table: the three added, not multiplied out.
    std::size_t& placeAt(int reel, std::size_t p) { return placeAt_[index(reel)][p]; }
    std::size_t place(std::size_t l, std::size_t c, std::size_t r) const {
        return placeAt_[index(kLeftReel)][l] + placeAt_[index(kCentreReel)][c] +
               placeAt_[index(kRightReel)][r];
    }
    static std::size_t index(int k) { return static_cast<std::size_t>(k); }

    static TableWindow paysOf(const RowWords& words) {
        TableWindow window;
        window.lines.total = kNotServed;
        if (((words.left | words.centre | words.right) & kBeyondPacked) != 0) return window;
        PackedWin seen = 0;
        const LineEvaluation lines = packedLines(words, seen);
        if ((seen & kPackedBonusBits) == 0) window.lines = lines;
        return window;
    }

    // By reel from 1 (entry 0 unused), then by stop.
    std::array<std::array<std::uint64_t, kStride>, kReels + 1> rowsAt_{};
    std::array<std::array<std::size_t, kStride>, kReels + 1> placeAt_{};
    std::vector<TableWindow> windows_;
};

// Made at the first payout; a plain load after that.
std::atomic<const WindowTable*> madeWindowTable{nullptr};

// The first look-up makes the table.
[[gnu::noinline]] const LineEvaluation* lookInNewTable(const GameState& g) {
    static const WindowTable table;
    madeWindowTable.store(&table, std::memory_order_release);
    return table.look(g);
}

// Every line by the rules, whatever the rows show.
LineEvaluation evaluateByRules(Machine& g, const ReelWindow& window) {
    LineEvaluation result;
    for (std::size_t line = 0; line < kPaylineCount; ++line) {
        const Payline& payline = kPaylines[line];
        const int left = onLine(window[0], payline, kLeftReel);
        const int centre = onLine(window[1], payline, kCentreReel);
        const int right = onLine(window[2], payline, kRightReel);
        const LineWin win = firstMatchingRule(left, centre, right);
        result.smallWinRules |= smallWinRuleBit(left, centre, right);
        bonusLineOf(g, win.kind);
        result.pays[line] = win.pay;
        result.lampMask |= win.pay > 0 ? payline.lampBit : 0;
    }
    result.total = gameTotal(result);
    return result;
}

// A window the table does not serve: a bonus line, or rows other than the strips' own, each line
// looked up in the packed table; or, with the reels anywhere and the strips showing anything,
// by the rules. Kept out of the way of the usual one.
[[gnu::noinline]] LineEvaluation evaluateOtherWindow(Machine& g) {
    if (allOnStrip(g)) {
        const RowWords words{rowsWord(g, kLeftReel), rowsWord(g, kCentreReel),
                             rowsWord(g, kRightReel)};
        if (((words.left | words.centre | words.right) & kBeyondPacked) == 0)
            return evaluatePacked(g, words);
    }
    return evaluateByRules(g, windowByStops(g));
}

}  // namespace

int gameTotal(const LineEvaluation& lines) {
    int sum = 0;
    PackedWin seen = 0;
    for (int pay : lines.pays) {
        sum += pay;
        if (pay == 15) seen |= kPackedPays15Bit;
        if (pay == kBigBonusPay) seen |= kPackedPays365Bit;
        if (pay == kRegularBonusPay) seen |= kPackedPays90Bit;
    }
    return packedTotal(sum, seen);
}

int linePay(Machine& g, int left, int centre, int right) {
    const LineWin win = payTableLookup(left, centre, right);
    bonusLineOf(g, win.kind);
    return win.pay;
}

LineEvaluation evaluateLines(Machine& g) {
    if (const LineEvaluation* served = servedLines(g)) return *served;
    return evaluateOtherWindow(g);
}

const LineEvaluation* servedLines(const GameState& g) {
    // Where the table is still to be made, the look-up goes with the making, so that the usual
    // one calls nothing and keeps no register.
    const WindowTable* table = madeWindowTable.load(std::memory_order_acquire);
    return table != nullptr ? table->look(g) : lookInNewTable(g);
}

}  // namespace velmo
