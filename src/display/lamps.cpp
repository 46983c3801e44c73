// Lamps and counters, each redrawn whole whenever its value changes.
#include "display/lamps.h"

#include <string>

#include "core/constant_tables.h"
#include "core/digit_glyphs.h"
#include "core/screen_calls.h"

namespace velmo {
namespace {

constexpr std::uint16_t kFullWidthSpace = 0x8140;
constexpr std::uint16_t kSeven = 0xEBDE;
constexpr int kLitColour = 1;

// One payline's lamp: three glyphs over two rows on the left, one glyph over two rows on the
// right. The right glyphs are the same for each line, so they are not stored here.
struct LineLamp {
    int bit;
    int idleColour;
    int leftRow;   // offset from WindowRow of the left part's upper row
    int rightRow;  // offset from WindowRow of the right part's upper row
    std::uint16_t upper[3];
    std::uint16_t lower[3];
};

// The two diagonals mirror each other: the falling one has its left part at WindowRow - 2 and its
// right at WindowRow + 6, the rising one the reverse. The three level lines have both parts on one
// height, at offsets 0, 2 and 4.
constexpr LineLamp kLineLamps[] = {
    {1, 2, -2, 6, {0xEC82, kFullWidthSpace, 0xEC86}, {0xEC7E, 0xEC83, 0xEC84}},
    {2, 6, 0, 0, {0xEC81, kFullWidthSpace, 0xEC86}, {0xEC7D, 0xEC83, 0xEC84}},
    {4, 4, 2, 2, {0xEC80, kFullWidthSpace, 0xEC86}, {0xEC7C, 0xEC83, 0xEC85}},
    {8, 6, 4, 4, {0xEC81, kFullWidthSpace, 0xEC86}, {0xEC7D, 0xEC83, 0xEC84}},
    {16, 2, 6, -2, {0xEC82, kFullWidthSpace, 0xEC86}, {0xEC7E, 0xEC83, 0xEC84}},
};

const std::string& bonusWord() {
    static const std::string word = glyphs({0xEC6F, 0xEC70, 0xEC71, 0xEC72, 0xEC73});
    return word;
}

// The plain bonus lamp: BONUS, three sevens spaced by half-width spaces, BONUS; 38 bytes.
const std::string& plainBonusLamp() {
    // Printed from column 34, these widths put the sevens at columns 48, 52 and 56, where
    // kFlashCells has them too, so a change of spacing here needs the same change there.
    static const std::string lamp = bonusWord() + "    " + glyph(kSeven) + "  " + glyph(kSeven) +
                                    "  " + glyph(kSeven) + "    " + bonusWord();
    return lamp;
}

struct FlashCell {
    int column;
    // When true, code is not read, hence the 0 in those entries.
    bool word;  // the five-glyph word, else one glyph
    std::uint16_t code;
    int phase1Colour;
};

// The flashing lamp cell by cell; phase 2 swaps colours 14 and 6 in every cell.
constexpr FlashCell kFlashCells[] = {
    {34, true, 0, 14},
    {44, false, kFullWidthSpace, 6},
    {46, false, kFullWidthSpace, 14},
    {48, false, kSeven, 6},
    {50, false, kFullWidthSpace, 14},
    {52, false, kSeven, 6},
    {54, false, kFullWidthSpace, 14},
    {56, false, kSeven, 6},
    {58, false, kFullWidthSpace, 14},
    {60, false, kFullWidthSpace, 6},
    {62, true, 0, 14},
};

void printDigitOrBlank(Machine& g, int row, int column, bool shown, int digit, std::uint16_t zero) {
    // A glyph takes two columns, so two half-width spaces erase the digit that stood there. The
    // ten digit glyphs must have consecutive codes from zero.
    printAt(g, row, column, shown ? glyph(static_cast<std::uint16_t>(zero + digit)) : "  ");
}

}  // namespace

void drawLineLamps(Machine& g, int mask) {
    if (!g.host.screen) return;
    const int R = g.WindowRow;
    for (const LineLamp& lamp : kLineLamps) {
        setTextColour(g, (mask & lamp.bit) ? kLitColour : lamp.idleColour);
        printAt(g, R + lamp.leftRow, g.WindowCol - 8,
                glyphs({lamp.upper[0], lamp.upper[1], lamp.upper[2]}));
        printAt(g, R + lamp.leftRow + 1, g.WindowCol - 8,
                glyphs({lamp.lower[0], lamp.lower[1], lamp.lower[2]}));
        printAt(g, R + lamp.rightRow, g.WindowCol + 24, glyph(0xEC87));
        printAt(g, R + lamp.rightRow + 1, g.WindowCol + 24, glyph(0xEC88));
    }
}

void drawBonusLampOnScreen(Machine& g, int mode) {
    if (mode == 0) {
        setTextColour(g, 6);
        printAt(g, 3, 34, plainBonusLamp());
        return;
    }
    // The cells cover columns 34 to 71, the plain lamp's 38 columns exactly, so each form
    // overwrites the other completely.
    for (const FlashCell& cell : kFlashCells) {
        const int colour = mode == 2 ? (cell.phase1Colour == 14 ? 6 : 14) : cell.phase1Colour;
        setTextColour(g, colour);
        printAt(g, 3, cell.column, cell.word ? bonusWord() : glyph(cell.code));
    }
}

void drawPaidCounterOnScreen(Machine& g, int count) {
    const int row = g.WindowRow + 6;
    const int column = g.WindowCol + 28;
    setTextColour(g, count > 0 ? 23 : 7);
    printAt(g, g.WindowRow + 4, column, glyphs({0xEC6B, 0xEC6C, 0xEC6D, 0xEC6E}));
    setTextColour(g, 6);
    // The tests look at the whole count, so inner zeros stay: 105 prints 1, 0, 5, while 7 prints
    // two blanks and 7. From 1000 up only the last three digits appear.
    printDigitOrBlank(g, row, column, count > 99, count / 100 % 10, kPaidDigitZero);
    printDigitOrBlank(g, row, column + 2, count > 9, count / 10 % 10, kPaidDigitZero);
    printDigitOrBlank(g, row, column + 4, true, count % 10, kPaidDigitZero);
}

// Does not test for a screen or limit Medals itself; drawMedalCounter does both before calling.
void drawMedalDigits(Machine& g) {
    setTextColour(g, 7);
    const int medals = g.Medals;
    int divisor = 10000;
    for (int place = 0; place < 5; ++place, divisor /= 10) {
        // The units place is shown even for 0. With 305 the first two places are blank, then 305 >
        // 99 shows 3, 305 > 9 shows the inner 0, and the last place shows 5.
        const bool shown = divisor == 1 || medals > divisor - 1;
        printDigitOrBlank(g, g.CoinRow, g.CoinCol + 2 * place, shown, medals / divisor % 10,
                          kMedalDigitZero);
    }
}

}  // namespace velmo
