// Printing on the text screen: wrapping, full-width characters, line ends and scrolling, print
// zones, colours and the argument checks.
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/fault.h"
#include "platform/text_format.h"

namespace velmo {
namespace {

using Part = TextCell::Part;

const std::string kFullWidthA = "\x82\x60";  // full-width A, 0x8260

// Catches only Fault. A Fault with another code gives false, just as no throw does, and an
// exception of another type passes through to the test framework.
bool raisesArgumentFault(const std::function<void()>& action) {
    try {
        action();
    } catch (const Fault& fault) {
        return fault.code() == FaultCode::ArgumentOutOfRange;
    }
    return false;
}

// Fills the text out to the 80 bytes that rowBytes gives for a row, so a mark can be compared with
// the whole row. The length is counted in bytes and the text must not be longer than 80 of them.
std::string padded(const std::string& text) {
    return text + spaces(80 - int(text.size()));
}

TEST(TextScreen, StartsBlankAtTheTopLeft) {
    TextScreen screen;
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    for (int row = 1; row <= TextScreen::kRows; ++row) EXPECT_EQ(screen.rowBytes(row), spaces(80));
}

// Column 81 is a state of its own: the row is full, but the wrap waits for the next character or
// line end. That is why printing exactly 80 characters counts no line end.
TEST(TextScreen, EightyCharactersLeaveAPendingWrap) {
    TextScreen screen;
    const PrintResult printed = screen.printText(std::string(80, 'x'), PrintEnd::noEnd);
    EXPECT_EQ(printed.cellsWritten, 80);
    EXPECT_EQ(printed.lineEnds, 0);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 81);
    // The line end uses up the waiting wrap and moves one row down. Had the 80th character wrapped
    // at once, the cursor would now be on row 3 with an empty row between.
    screen.lineEnd();
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.rowBytes(2), spaces(80));
}

TEST(TextScreen, CharacterAfterColumnEightyStartsTheNextRow) {
    TextScreen screen;
    // The 81st character carries out the pending wrap before it is written, so it lands at row 2,
    // column 1 and leaves the cursor in column 2.
    screen.printText(std::string(80, 'x') + "y", PrintEnd::noEnd);
    EXPECT_EQ(screen.cell(2, 1).byte1, 'y');
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(TextScreen, SpacesOverTwoRowsInTheTextColour) {
    TextScreen screen;
    // A mark in the starting colour, 7, just past the end of what is printed next: 159 spaces fill
    // the 80 cells of row 1 and 79 of row 2, and must stop before this cell.
    screen.locate(2, 80);
    screen.printText("Z", PrintEnd::noEnd);
    screen.setTextColour(14);
    screen.locate(1, 1);
    const PrintResult printed = screen.printText(spaces(159), PrintEnd::lineEnd);
    EXPECT_EQ(printed.cellsWritten, 159);
    EXPECT_EQ(printed.lineEnds, 2);  // the wrap after row 1 and the end itself
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 1);
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(screen.cell(1, column), (TextCell{' ', 0, Part::half, 14})) << column;
        if (column < 80) {
            EXPECT_EQ(screen.cell(2, column).colour, 14) << column;
        }
    }
    EXPECT_EQ(screen.cell(2, 80).byte1, 'Z');
    EXPECT_EQ(screen.cell(2, 80).colour, 7);
}

TEST(TextScreen, FullWidthCharacterIsNeverSplit) {
    TextScreen screen;
    // The Z stands in the single cell left on the row. It shows whether that cell is written to,
    // even with a blank, when the full-width character has to move on to row 6.
    screen.locate(5, 80);
    screen.printText("Z", PrintEnd::noEnd);
    screen.setTextColour(2);
    screen.locate(5, 80);
    const PrintResult printed = screen.printText(kFullWidthA, PrintEnd::noEnd);
    // The skipped cell at column 80 is not counted as written, but the move to the next row does
    // count as a line end.
    EXPECT_EQ(printed.cellsWritten, 2);
    EXPECT_EQ(printed.lineEnds, 1);
    EXPECT_EQ(screen.cell(5, 80), (TextCell{'Z', 0, Part::half, 7}));
    EXPECT_EQ(screen.cell(6, 1), (TextCell{0x82, 0x60, Part::fullLeft, 2}));
    // Both halves hold the same two bytes and differ only in their part, so either cell alone
    // tells the whole character.
    EXPECT_EQ(screen.cell(6, 2), (TextCell{0x82, 0x60, Part::fullRight, 2}));
    EXPECT_EQ(screen.cell(6, 1).shiftJis(), 0x8260);
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 3);
}

TEST(TextScreen, FullWidthCharacterFitsAtColumnsSeventyNineAndEighty) {
    TextScreen screen;
    screen.locate(3, 79);
    screen.printText(kFullWidthA, PrintEnd::noEnd);
    EXPECT_EQ(screen.cell(3, 79).part, Part::fullLeft);
    EXPECT_EQ(screen.cell(3, 80).part, Part::fullRight);
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 81);
}

// Rows 1, 2, 24 and 25 get their own marks, then a text is printed on `row` with a line end.
struct ScrollCase {
    int row;
    PrintEnd end;
    bool scrolls;
    int cursorRow;
    // 81 stands for the pending wrap, where a print without a line end stops.
    int cursorColumn;
};

class TextScreenScroll : public testing::TestWithParam<ScrollCase> {};

// The scrolling area is rows 1 to 24. Row 25 stays in place, yet a line end on it scrolls the rows
// above and puts the cursor on row 24. Filling the last column alone scrolls nothing.
TEST_P(TextScreenScroll, OnlyLineEndsOnTheLastRowsScroll) {
    const ScrollCase c = GetParam();
    TextScreen screen;
    for (int row : {1, 2, 23, 24, 25}) {
        screen.locate(row, 1);
        screen.printText("row" + std::to_string(row), PrintEnd::noEnd);
    }
    // Eleven characters from column 70 cover columns 70 to 80, so the mark at the start of the row
    // survives and the cursor is left at 81.
    screen.locate(c.row, 70);
    screen.printText(std::string(11, 'e'), c.end);  // to the pending wrap at column 81

    EXPECT_EQ(screen.cursorRow(), c.cursorRow);
    EXPECT_EQ(screen.cursorColumn(), c.cursorColumn);
    // The row's first 69 columns, mark and blanks, followed by the eleven printed characters, 80
    // bytes in all.
    const std::string printedRow =
        padded("row" + std::to_string(c.row)).substr(0, 69) + "eeeeeeeeeee";
    if (c.scrolls) {
        EXPECT_EQ(screen.rowBytes(1), padded("row2"));
        EXPECT_EQ(screen.rowBytes(22), padded("row23"));
        EXPECT_EQ(screen.rowBytes(24), spaces(80));
        // From row 24 the printed row itself moves up to 23. From row 25 it is the mark of row 24
        // that moves there, and the printed row stays where it is.
        if (c.row == 24) {
            EXPECT_EQ(screen.rowBytes(23), printedRow);
            EXPECT_EQ(screen.rowBytes(25), padded("row25"));
        } else {
            EXPECT_EQ(screen.rowBytes(23), padded("row24"));
            EXPECT_EQ(screen.rowBytes(25), printedRow);
        }
    } else {
        EXPECT_EQ(screen.rowBytes(1), padded("row1"));
        EXPECT_EQ(screen.rowBytes(c.row), printedRow);
        // 49 minus the row gives the other of the two last rows, 25 for 24 and 24 for 25, which
        // must still hold its own mark.
        EXPECT_EQ(screen.rowBytes(49 - c.row), padded("row" + std::to_string(49 - c.row)));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TextScreenScroll,
                         testing::Values(ScrollCase{24, PrintEnd::lineEnd, true, 24, 1},
                                         ScrollCase{25, PrintEnd::lineEnd, true, 24, 1},
                                         ScrollCase{24, PrintEnd::noEnd, false, 24, 81},
                                         ScrollCase{25, PrintEnd::noEnd, false, 25, 81}),
                         [](const testing::TestParamInfo<ScrollCase>& param) {
                             // GoogleTest wants parameter names that are unique and made of
                             // letters, digits and underscores, so the ending and the row are
                             // joined as in LineEndOnRow24.
                             return std::string(param.param.end == PrintEnd::lineEnd ? "LineEnd"
                                                                                     : "NoEnd") +
                                    "OnRow" + std::to_string(param.param.row);
                         });

TEST(TextScreen, LineEndAboveRowTwentyFourMovesDown) {
    TextScreen screen;
    screen.printText("top", PrintEnd::noEnd);
    screen.locate(23, 5);
    screen.lineEnd();
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.rowBytes(1), padded("top"));
}

// Zones start at columns 1, 15, 29, 43 and 57. The move is made by writing spaces up to the next
// start, so from column 7 it takes 15 - 7 = 8 of them. From column 57 on there is no further zone,
// and the line ends without any spaces.
TEST(TextScreen, NextZoneMovesToTheNextFourteenColumnZone) {
    struct Case {
        int column;
        int spacesWritten;
        int cursorRow;
        int cursorColumn;
    };
    const Case cases[] = {
        {1, 14, 5, 15}, {7, 8, 5, 15}, {14, 1, 5, 15}, {15, 14, 5, 29}, {53, 4, 5, 57},
        {57, 0, 6, 1},  {66, 0, 6, 1}, {70, 0, 6, 1},  {80, 0, 6, 1},
    };
    for (const Case& c : cases) {
        TextScreen screen;
        screen.setTextColour(3);
        screen.locate(5, c.column);
        const PrintResult printed = screen.printText("", PrintEnd::nextZone);
        EXPECT_EQ(printed.cellsWritten, c.spacesWritten) << c.column;
        // A move to a zone either writes spaces or ends the line, so exactly the cases with no
        // spaces expect one line end.
        EXPECT_EQ(printed.lineEnds, c.spacesWritten == 0 ? 1 : 0) << c.column;
        EXPECT_EQ(screen.cursorRow(), c.cursorRow) << c.column;
        EXPECT_EQ(screen.cursorColumn(), c.cursorColumn) << c.column;
        for (int k = 0; k < c.spacesWritten; ++k) {
            EXPECT_EQ(screen.cell(5, c.column + k).colour, 3) << c.column << "+" << k;
        }
    }
}

// The pending wrap and the zone move together make one step down, not two.
TEST(TextScreen, NextZoneFromThePendingWrapEndsTheLine) {
    TextScreen screen;
    screen.printText(std::string(80, 'x'), PrintEnd::nextZone);
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, EveryCellTakesTheColourItWasWrittenWith) {
    TextScreen screen;
    screen.setTextColour(1);
    screen.printText("a ", PrintEnd::noEnd);
    screen.setTextColour(23);
    screen.printText(" " + kFullWidthA, PrintEnd::noEnd);
    // The letter and its space, then the second space and the two halves of the full-width
    // character: five cells, with the colour changing between the two spaces.
    const int expected[] = {1, 1, 23, 23, 23};
    for (int column = 1; column <= 5; ++column) {
        EXPECT_EQ(screen.cell(1, column).colour, expected[column - 1]) << column;
    }
    EXPECT_EQ(screen.textColour(), 23);
}

TEST(TextScreen, AnyByteIsSafeToPrint) {
    TextScreen screen;
    // A lead byte with no trail byte is one cell; control bytes are one cell each.
    const PrintResult printed = screen.printText(std::string("\x01\x1F") + "\x82", PrintEnd::noEnd);
    EXPECT_EQ(printed.cellsWritten, 3);
    EXPECT_EQ(screen.cell(1, 1), (TextCell{0x01, 0, Part::half, 7}));
    EXPECT_EQ(screen.cell(1, 2), (TextCell{0x1F, 0, Part::half, 7}));
    EXPECT_EQ(screen.cell(1, 3), (TextCell{0x82, 0, Part::half, 7}));
    EXPECT_EQ(screen.cursorColumn(), 4);

    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // Each pass prints 256 bytes, more than three rows, so twenty passes run far beyond row 24 and
    // scroll many times. The sequence also puts lead bytes before bytes that cannot follow them.
    for (int pass = 0; pass < 20; ++pass) screen.printText(everyByte, PrintEnd::nextZone);
    EXPECT_GE(screen.cursorRow(), 1);
    EXPECT_LE(screen.cursorRow(), 24);
}

TEST(TextScreen, HalfWidthKanaAndTrailBytesOfFullWidthCharacters) {
    TextScreen screen;
    // 0xB1 is half-width kana; 0xE0 0x41 is one full-width character with an ASCII trail byte.
    screen.printText("\xB1\xE0\x41", PrintEnd::noEnd);
    EXPECT_EQ(screen.cell(1, 1).part, Part::half);
    EXPECT_EQ(screen.cell(1, 2).part, Part::fullLeft);
    // The trail byte 0x41 is also the letter A. It must be taken as the second half of the
    // character and not printed as a cell of its own.
    EXPECT_EQ(screen.cell(1, 2).shiftJis(), 0xE041);
    EXPECT_EQ(screen.cursorColumn(), 4);
}

TEST(TextScreen, ClearBlanksCellsAndHomesTheCursorKeepingTheColour) {
    TextScreen screen;
    screen.setTextColour(14);
    // Three full rows and 60 cells of a fourth take colour 14, so a clear that only blanked the
    // characters would leave that colour behind and fail the comparison with a default cell.
    screen.printText(spaces(300), PrintEnd::lineEnd);
    screen.clear();
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.textColour(), 14);
    for (const TextCell& cell : screen.cells()) EXPECT_EQ(cell, TextCell{});
}

TEST(TextScreen, LocateAndColourRangesAreChecked) {
    // Column 81 is refused here although printing can leave the cursor there: the pending wrap
    // cannot be asked for by locate.
    const std::pair<int, int> badPlaces[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}, {25, 81}};
    for (auto [row, column] : badPlaces) {
        TextScreen screen;
        EXPECT_TRUE(raisesArgumentFault([&] { screen.locate(row, column); }))
            << row << "," << column;
    }
    for (int code : {-1, 32, 255}) {
        TextScreen screen;
        EXPECT_TRUE(raisesArgumentFault([&] { screen.setTextColour(code); })) << code;
    }
    TextScreen screen;
    // The outermost accepted values: rows 1 to 25, columns 1 to 80 and colours 0 to 31.
    EXPECT_FALSE(raisesArgumentFault([&] { screen.locate(25, 80); }));
    EXPECT_FALSE(raisesArgumentFault([&] { screen.locate(1, 1); }));
    EXPECT_FALSE(raisesArgumentFault([&] { screen.setTextColour(0); }));
    EXPECT_FALSE(raisesArgumentFault([&] { screen.setTextColour(31); }));
}

}  // namespace
}  // namespace velmo
