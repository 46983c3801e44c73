// The screen services: what each operation costs on the program clock, clearScreen, printNumber
// and the change count.
#include "platform/screen_services.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fault.h"
#include "platform/text_format.h"
#include "platform/time_costs.h"

namespace velmo {
namespace {

// Three full-width glyphs: six columns of one reel row.
const std::string kReelRow = "\xEB\xA7\xEB\xA8\xEB\xA9";

class ScreenServicesTest : public testing::Test {
protected:
    // The clock must be declared before the screen: members are built in declaration order, and
    // the screen is constructed from the clock it charges.
    ProgramClock clock;
    ScreenServices screen{clock};
};

TEST_F(ScreenServicesTest, ReelWindowRedrawTakesOneTwentyEighthOfASecond) {
    // Three reels of 16 rows make 48 cursor moves and 48 texts of six columns, which is 288 cells.
    // Nine colour changes per reel make 27.
    for (int reel = 0; reel < 3; ++reel) {
        int colourChanges = 0;
        for (int row = 0; row < 16; ++row) {
            // Nine colour changes per reel: one for each symbol band.
            if (row % 2 == 0 || row == 15) {
                // Even rows 0 to 14 give eight changes and row 15 the ninth. The remainder keeps
                // the colour in 1 to 7: row 12 gives 7, row 14 starts again at 1. Row 15 sets
                // colour 1 once more, and the expected total counts that change too, so setting
                // the colour already in use still costs.
                screen.setTextColour(1 + (row / 2) % 7);
                ++colourChanges;
            }
            // The reels start at columns 40, 48 and 56 and are six columns wide, so no text
            // reaches the right edge and no wrap adds a cursor move to the total.
            screen.locate(5 + row, 40 + 8 * reel);
            screen.printText(kReelRow, PrintEnd::noEnd);
        }
        ASSERT_EQ(colourChanges, 9);
    }
    EXPECT_EQ(clock.now(),
              288 * cost::kCellWritten + 48 * cost::kCursorMove + 27 * cost::kColourChange);
    // The exact 1/28 second is 35,714,285.7 ns, and the total lies about 3 ns above it. The
    // literal pins the unit costs as well; the sum above would follow any change to them.
    EXPECT_EQ(clock.now(), 35'714'289);
}

TEST_F(ScreenServicesTest, EachOperationChargesItsCost) {
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, so each operation can
        // act on nothing but the screen passed to it.
        void (*operation)(ScreenServices&);
        Nanoseconds cost;
    };
    // Some costs cover more than the text given. "ab" with nextZone pays for all 14 cells of the
    // zone, 81 spaces pay one cursor move for the wrap after column 80, and -32768 pays for six
    // characters plus the space that follows.
    const Case cases[] = {
        {"locate", [](ScreenServices& s) { s.locate(3, 3); }, cost::kCursorMove},
        {"colour", [](ScreenServices& s) { s.setTextColour(5); }, cost::kColourChange},
        {"text", [](ScreenServices& s) { s.printText("abc", PrintEnd::noEnd); },
         3 * cost::kCellWritten},
        {"full width", [](ScreenServices& s) { s.printText("\x82\x60", PrintEnd::noEnd); },
         2 * cost::kCellWritten},
        {"line end", [](ScreenServices& s) { s.printText("ab", PrintEnd::lineEnd); },
         2 * cost::kCellWritten + cost::kCursorMove},
        {"zone", [](ScreenServices& s) { s.printText("ab", PrintEnd::nextZone); },
         14 * cost::kCellWritten},
        {"wrap", [](ScreenServices& s) { s.printText(spaces(81), PrintEnd::noEnd); },
         81 * cost::kCellWritten + cost::kCursorMove},
        {"number", [](ScreenServices& s) { s.printNumber(-32768, PrintEnd::noEnd); },
         7 * cost::kCellWritten},
        {"line", [](ScreenServices& s) { s.drawLine(0, 0, 639, 399, 7, LineShape::line); },
         cost::kGraphicsOperation},
        {"box", [](ScreenServices& s) { s.drawLine(0, 0, 9, 9, 7, LineShape::filledBox); },
         cost::kGraphicsOperation},
        {"paint", [](ScreenServices& s) { s.paint(0, 0, 3, 7); }, cost::kGraphicsOperation},
        {"palette", [](ScreenServices& s) { s.setPalette(0, 7); }, cost::kGraphicsOperation},
        {"clear", [](ScreenServices& s) { s.clearScreen(); }, cost::kClearScreen},
    };
    for (const Case& c : cases) {
        // A new clock and screen for each case make now() the cost of that operation alone, and
        // let the zone and wrap cases start from the initial cursor position.
        ProgramClock caseClock;
        ScreenServices caseScreen(caseClock);
        c.operation(caseScreen);
        EXPECT_EQ(caseClock.now(), c.cost) << c.name;
    }
}

TEST_F(ScreenServicesTest, PrintNumberAddsOneSpace) {
    const std::pair<int, std::string> cases[] = {
        {0, " 0 "}, {-32768, "-32768 "}, {5, " 5 "}, {-12, "-12 "}, {32767, " 32767 "}};
    for (const auto& [number, expected] : cases) {
        screen.locate(1, 1);
        // Blanks the cells first, since digits left by the previous, longer number could otherwise
        // be read as part of this one. Ten spaces cover the longest text here, which has seven
        // characters.
        screen.printText(spaces(10), PrintEnd::noEnd);
        screen.locate(1, 1);
        screen.printNumber(number, PrintEnd::noEnd);
        // The row is already blank, so the cell contents cannot prove that the trailing space was
        // printed; the cursor does. After " 5 " it must stand at column 4.
        EXPECT_EQ(screen.text().cursorColumn(), 1 + static_cast<int>(expected.size())) << number;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(screen.text().cell(1, 1 + static_cast<int>(i)).byte1,
                      static_cast<std::uint8_t>(expected[i]))
                << number << " at " << i;
        }
    }
}

TEST_F(ScreenServicesTest, PrintNumberThenItsEnd) {
    screen.locate(4, 1);
    screen.printNumber(7, PrintEnd::lineEnd);
    EXPECT_EQ(screen.text().cursorRow(), 5);
    EXPECT_EQ(screen.text().cursorColumn(), 1);
    // Starts from column 1 of the new row: " 7 " ends before column 4, and the zone end moves on
    // to column 15, where the second 14-column zone begins.
    screen.printNumber(7, PrintEnd::nextZone);
    EXPECT_EQ(screen.text().cursorColumn(), 15);
}

TEST_F(ScreenServicesTest, ClearScreenKeepsPaletteAndTextColour) {
    screen.setTextColour(14);
    screen.setPalette(0, 7);
    screen.locate(10, 10);
    screen.printText("text", PrintEnd::noEnd);
    // Fills the graphics as well as the text, so that the checks after clearScreen have something
    // of each to find erased.
    screen.drawLine(0, 0, 639, 399, 4, LineShape::filledBox);
    screen.clearScreen();
    EXPECT_EQ(screen.text().cursorRow(), 1);
    EXPECT_EQ(screen.text().cursorColumn(), 1);
    EXPECT_EQ(screen.text().textColour(), 14);
    EXPECT_EQ(screen.graphics().palette(0), 7);
    EXPECT_EQ(screen.text().cell(10, 10), TextCell{});
    // ASSERT stops at the first pixel left over; EXPECT would report each one separately.
    for (std::uint8_t pixel : screen.graphics().pixels()) ASSERT_EQ(pixel, 0);
}

TEST_F(ScreenServicesTest, ChangeCountFollowsVisibleChanges) {
    // Moving the cursor, choosing a colour and printing an empty text alter nothing that can be
    // seen, so the count must stand still.
    std::uint64_t before = screen.changeCount();
    screen.locate(2, 2);
    screen.setTextColour(3);
    screen.printText("", PrintEnd::noEnd);
    EXPECT_EQ(screen.changeCount(), before);

    // An empty text with a line end does count as a change, unlike the empty text with noEnd
    // above.
    const std::pair<const char*, void (*)(ScreenServices&)> changes[] = {
        {"text", [](ScreenServices& s) { s.printText("a", PrintEnd::noEnd); }},
        {"line end", [](ScreenServices& s) { s.printText("", PrintEnd::lineEnd); }},
        {"line", [](ScreenServices& s) { s.drawLine(1, 1, 5, 5, 2, LineShape::line); }},
        {"paint", [](ScreenServices& s) { s.paint(100, 100, 1, 2); }},
        {"palette", [](ScreenServices& s) { s.setPalette(3, 4); }},
        {"clear", [](ScreenServices& s) { s.clearScreen(); }},
    };
    for (const auto& [name, change] : changes) {
        // The cases share one screen, so the count is read again before each. Only an increase is
        // required, not a particular step.
        before = screen.changeCount();
        change(screen);
        EXPECT_GT(screen.changeCount(), before) << name;
    }
}

TEST_F(ScreenServicesTest, BadArgumentsAreArgumentFaults) {
    // The cast builds a LineShape from a plain number, which the compiler accepts, so the shape
    // has to be checked at run time like the numeric arguments.
    const std::pair<const char*, void (*)(ScreenServices&)> cases[] = {
        {"row", [](ScreenServices& s) { s.locate(26, 1); }},
        {"column", [](ScreenServices& s) { s.locate(1, 81); }},
        {"colour code", [](ScreenServices& s) { s.setTextColour(32); }},
        {"shape", [](ScreenServices& s) { s.drawLine(0, 0, 1, 1, 1, static_cast<LineShape>(3)); }},
        {"line colour", [](ScreenServices& s) { s.drawLine(0, 0, 1, 1, 8, LineShape::box); }},
        {"fill colour", [](ScreenServices& s) { s.paint(0, 0, 8, 1); }},
        {"palette entry", [](ScreenServices& s) { s.setPalette(8, 0); }},
        {"palette colour", [](ScreenServices& s) { s.setPalette(0, -1); }},
    };
    for (const auto& [name, operation] : cases) {
        try {
            operation(screen);
            // Without this line an operation that raised no fault would pass unnoticed. The
            // failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << name << ": no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), FaultCode::ArgumentOutOfRange) << name;
        }
    }
}

}  // namespace
}  // namespace velmo
