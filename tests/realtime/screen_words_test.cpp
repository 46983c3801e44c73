// The screen read as words: the counters from their digit glyphs, the message rows of the
// cabinet, every row of a screen of text.
#include "realtime/screen_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shift_jis.h"

namespace velmo {
namespace {

// Puts the high byte first, the order of a two-byte Shift-JIS character: 0xEBD7 becomes the bytes
// EB, D7.
std::string glyphOf(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The counter's digits as the cabinet draws them: blank before the first that is not 0.
void drawCounter(TextScreen& text, int row, int column, int digits, std::uint16_t zero, int value) {
    std::string cells;
    int divisor = 1;
    for (int place = 1; place < digits; ++place) divisor *= 10;
    for (; divisor > 0; divisor /= 10) {
        // The last place is drawn even for 0, so an empty counter still shows one digit; 7 in five
        // places gives four blanks and a 7. Each blank is two spaces, as many bytes as a glyph.
        const bool shown = divisor == 1 || value >= divisor;
        // Adding the digit to `zero` relies on the ten glyphs having consecutive codes: 120 at
        // divisor 10 gives 12, then 2, so `zero` + 2.
        cells += shown ? glyphOf(static_cast<std::uint16_t>(zero + value / divisor % 10)) : "  ";
    }
    text.locate(row, column);
    text.printText(cells, PrintEnd::noEnd);
}

void printAt(TextScreen& text, int row, int column, const std::string& utf8) {
    text.locate(row, column);
    text.printText(shiftJisFromUtf8(utf8), PrintEnd::noEnd);
}

TEST(ScreenWords, CabinetCountersAreReadFromTheirGlyphs) {
    struct Case {
        int medals;
        int paid;
    };
    for (const Case c : std::vector<Case>{{0, 0}, {7, 15}, {100, 8}, {30000, 120}, {9999, 999}}) {
        TextScreen text;
        printAt(text, 20, 40, "Coins");
        drawCounter(text, 20, 52, 5, 0xEBD7, c.medals);
        drawCounter(text, 15, 68, 3, 0xEC5A, c.paid);
        const ScreenWords words = readScreenWords(text);
        EXPECT_EQ(words.medals, c.medals);
        EXPECT_EQ(words.paid, c.paid);
        // `front()` is evaluated only when the check fails, so it is not called on an empty list.
        EXPECT_TRUE(words.rows.empty()) << words.rows.front();
    }
}

TEST(ScreenWords, CabinetGivesItsMessageRowsOnly) {
    TextScreen text;
    drawCounter(text, 20, 52, 5, 0xEBD7, 97);
    drawCounter(text, 15, 68, 3, 0xEC5A, 0);
    // The full-width space here, like the runs of spaces in the next row, is expected back as one
    // plain space.
    printAt(text, 1, 1, "おめでとう！　第3回目のビッグボーナス");
    printAt(text, 2, 5, "Reel   weight  12");
    printAt(text, 23, 40, "VELMORANTIX");
    const ScreenWords words = readScreenWords(text);
    EXPECT_EQ(words.rows,
              (std::vector<std::string>{"おめでとう！ 第3回目のビッグボーナス", "Reel weight 12"}));
    EXPECT_EQ(screenWordsLines(words),
              "97\n0\nおめでとう！ 第3回目のビッグボーナス\nReel weight 12");
}

TEST(ScreenWords, WithoutCabinetEveryRowWithTextIsGivenAndTheGameGlyphsLeftOut) {
    TextScreen text;
    printAt(text, 3, 10, "1: streaks forced");
    printAt(text, 12, 29, "また遊んでくださいね！");
    text.locate(25, 1);
    // 0xEBDE is 0xEBD7 + 7, the medal counter's digit 7, yet only "Enter" is expected from this
    // row.
    text.printText(glyphOf(0xEBDE) + "Enter", PrintEnd::noEnd);
    const ScreenWords words = readScreenWords(text);
    EXPECT_EQ(words.medals, -1);
    EXPECT_EQ(words.paid, -1);
    EXPECT_EQ(words.rows,
              (std::vector<std::string>{"1: streaks forced", "また遊んでくださいね！", "Enter"}));
    // A counter of -1 leaves its line empty, so the message rows still begin on the third line.
    EXPECT_EQ(screenWordsLines(words), "\n\n1: streaks forced\nまた遊んでくださいね！\nEnter");
}

TEST(ScreenWords, OtherCellsWhereTheCounterStandsAreNoCounter) {
    TextScreen text;
    // Plain ASCII digits at the medal counter's position, not its glyphs.
    printAt(text, 20, 52, "12345");
    EXPECT_EQ(readScreenWords(text).medals, -1);
}

}  // namespace
}  // namespace velmo
