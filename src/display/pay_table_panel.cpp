// The pay-table panel: symbols three glyphs wide over two rows, dotted leaders, pays in digit
// glyphs; every pay row ends at column 26.
#include "display/pay_table_panel.h"

#include <string>
#include <vector>

#include "core/constant_tables.h"
#include "core/digit_glyphs.h"
#include "core/game_texts.h"
#include "core/screen_calls.h"

namespace velmo {
namespace {

// One symbol as the panel prints it, in a single colour: each half is three glyphs, six columns
// wide.
struct PanelSymbol {
    int colour;
    std::uint16_t top[3];
    std::uint16_t bottom[3];
};

// Indexed by symbol number from 1; the empty entry 0 only keeps the numbers aligned.
constexpr PanelSymbol kPanelSymbols[kSymbols + 1] = {
    {},
    {4, {0xEBED, 0xEBEE, 0xEBEF}, {0xEBF0, 0xEBF1, 0xEBF2}},
    {7, {0xEBE1, 0xEBE2, 0xEBE3}, {0xEBE4, 0xEBE5, 0xEBE6}},
    {6, {0xEC54, 0xEC55, 0xEC56}, {0xEC57, 0xEC58, 0xEC59}},
    {1, {0xEBF9, 0xEBFA, 0xEBFB}, {0xEBFC, 0xEC40, 0xEC41}},
    {2, {0xEC48, 0xEC49, 0xEC4A}, {0xEC4B, 0xEC4C, 0xEC4D}},
    {6, {0xEC42, 0xEC43, 0xEC44}, {0xEC45, 0xEC46, 0xEC47}},
    {4, {0xEC4E, 0xEC4F, 0xEC50}, {0xEC51, 0xEC52, 0xEC53}},
};

enum class Half { top, bottom };

// Text is printed row by row, so a symbol is split into halves that go into two successive panel
// rows.
std::string symbolHalf(int symbol, Half half) {
    const auto& codes =
        half == Half::top ? kPanelSymbols[symbol].top : kPanelSymbols[symbol].bottom;
    return glyphs({codes[0], codes[1], codes[2]});
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Turns each decimal character into its glyph by offset from kMedalDigitZero: 365 becomes the
// glyphs at offsets 3, 6 and 5, without leading zeros.
std::string digits(int pay) {
    std::string out;
    for (char d : std::to_string(pay))
        out += glyph(static_cast<std::uint16_t>(kMedalDigitZero + (d - '0')));
    return out;
}

struct Piece {
    int colour;
    std::string text;
};

Piece symbols(int symbol, Half half, int times) {
    return {kPanelSymbols[symbol].colour, repeated(symbolHalf(symbol, half), times)};
}

// The caller picks the number of leaders to suit the amount's length. After three symbols (18
// columns), one leader and 365 take 2 + 6 columns, two leaders and 90 take 4 + 4, so both end at
// column 26.
Piece pay(int leaders, int amount) {
    return {7, repeated(texts::ellipsis(), leaders) + digits(amount)};
}

struct PanelRow {
    int row;
    std::vector<Piece> pieces;
};

// The amounts are literals, so the panel does not follow a pay changed elsewhere. The pay belongs
// to the bottom half's row, and an amount with more or fewer digits needs its leader count
// adjusted to keep the right edge.
std::vector<PanelRow> panelRows() {
    using H = Half;
    const std::string& gap = texts::fullWidthSpace();
    return {
        {3, {symbols(1, H::top, 3)}},
        {4, {symbols(1, H::bottom, 3), pay(1, 365)}},
        {5, {symbols(2, H::top, 2), symbols(1, H::top, 1)}},
        {6, {symbols(2, H::bottom, 2), symbols(1, H::bottom, 1), pay(1, 365)}},
        {7, {symbols(1, H::top, 2), symbols(2, H::top, 1)}},
        {8, {symbols(1, H::bottom, 2), symbols(2, H::bottom, 1), pay(2, 90)}},
        {9, {symbols(2, H::top, 3)}},
        {10, {symbols(2, H::bottom, 3), pay(2, 90)}},
        {11, {symbols(3, H::top, 3)}},
        {12, {symbols(3, H::bottom, 3), pay(2, 15)}},
        {13, {symbols(4, H::top, 3)}},
        {14, {symbols(4, H::bottom, 3), pay(3, 5)}},
        {15, {symbols(6, H::top, 3)}},
        {16, {symbols(6, H::bottom, 3), pay(3, 8)}},
        {17, {symbols(5, H::top, 3)}},
        {18, {symbols(5, H::bottom, 3), pay(3, 8)}},
        {21, {symbols(7, H::top, 2), {4, repeated(gap, 3)}}},
        {22, {symbols(7, H::bottom, 2), pay(6, 2)}},
        {23, {symbols(7, H::top, 1), {4, repeated(gap, 6)}}},
        {24, {symbols(7, H::bottom, 1), pay(9, 1)}},
    };
}

}  // namespace

void drawPayTablePanel(Machine& g) {
    if (!g.host.screen) return;
    for (const PanelRow& row : panelRows()) {
        // Only the start of a row is positioned; the pieces then follow one another from the
        // cursor, so their order in the list is their order on screen.
        locate(g, row.row, 1);
        // A colour is set where the row changes colour: pieces of one colour are one print run.
        int colour = -1;
        for (const Piece& piece : row.pieces) {
            // Starting from -1 makes the first piece of each row set its colour. Row 8 sets 4 for
            // symbol 1 and 7 for symbol 2, and its pay, also 7, prints without another change.
            if (piece.colour != colour) setTextColour(g, piece.colour);
            colour = piece.colour;
            printText(g, piece.text);
        }
        // The last row has no line end, so the screen does not scroll.
        if (row.row != 24) printText(g, "", PrintEnd::lineEnd);
    }
}

}  // namespace velmo
