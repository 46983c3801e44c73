// Composing frames: graphics through the palette, plain, reversed and blinking text over them,
// full-width characters in two cells, and the colours of the eight-colour monitor.
#include "host_output/compositor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_clock.h"
#include "platform/screen_services.h"

namespace velmo {
namespace {

// Draws through a real ScreenServices, composes its text and graphics into a frame of 640 by 400
// pixels held as 0xRRGGBB, and compares single pixels or whole 8 by 16 cells with patterns written
// out by hand. A stub font supplies the glyphs, so the patterns depend on no font file. The frame
// changes only when composeFrame runs, so a test draws first and composes again after a new
// palette or blink phase.
constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kGreen = 0x00FF00, kYellow = 0xFFFF00,
                        kWhite = 0xFFFFFF;

// 'A' lights the left four columns of every row; the full-width character 0x8260 lights the two
// leftmost and the two rightmost of its sixteen columns. Everything else is blank.
class FakeGlyphs : public GlyphSource {
public:
    // Bit 15 is the leftmost column. 0xF000 lights columns 0 to 3; 0xC003 lights 0, 1, 14 and 15,
    // so the two halves of the wide character differ and a swap of them shows.
    FakeGlyphs() {
        letter_.fill(0xF000);
        wide_.fill(0xC003);
    }
    const GlyphRows& halfWidth(std::uint8_t code) const override {
        return code == 'A' ? letter_ : blank_;
    }
    // The code is the two Shift-JIS bytes as one number, lead byte high: "\x82\x60" arrives as
    // 0x8260.
    const GlyphRows& fullWidth(std::uint16_t shiftJis) const override {
        return shiftJis == 0x8260 ? wide_ : blank_;
    }

private:
    GlyphRows letter_{}, wide_{}, blank_{};
};

const std::string kWide = "\x82\x60";

class CompositorTest : public testing::Test {
protected:
    // Rows lie one after another, so (15, 10) is index 6415. Nothing checks the range: x must stay
    // in 0 to 639 and y in 0 to 399.
    std::uint32_t at(int x, int y) const { return frame[static_cast<std::size_t>(y * 640 + x)]; }
    void compose(bool blinkVisible = true) {
        composeFrame(screen.text(), screen.graphics(), glyphs, blinkVisible, frame.data());
    }
    // The pixels of text cell (row, column), row by row.
    std::vector<std::uint32_t> cellPixels(int row, int column) const {
        std::vector<std::uint32_t> pixels;
        // Cells count from 1 while pixels count from 0: cell (2, 1) covers y 16 to 31 and x 0 to
        // 7.
        for (int y = 16 * (row - 1); y < 16 * row; ++y) {
            for (int x = 8 * (column - 1); x < 8 * column; ++x) pixels.push_back(at(x, y));
        }
        return pixels;
    }
    // One cell-row pattern repeated over the sixteen rows.
    static std::vector<std::uint32_t> everyRow(const std::vector<std::uint32_t>& row) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 16; ++y) pixels.insert(pixels.end(), row.begin(), row.end());
        return pixels;
    }
    void printAt(int row, int column, int colour, const std::string& text) {
        screen.locate(row, column);
        // The colour number carries the attributes too: 8 added to a colour reverses it and 16
        // makes it blink, so 14 is reversed yellow (6) and 30 is the same, blinking.
        screen.setTextColour(colour);
        screen.printText(text, PrintEnd::noEnd);
    }

    ProgramClock clock;
    // Built from the clock, so it has to be declared after it.
    ScreenServices screen{clock};
    FakeGlyphs glyphs;
    // The filler has a non-zero top byte, which no expected colour has, so a pixel that composing
    // leaves untouched cannot pass for a drawn one.
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kFramePixels, 0xDEADBEEF);
};

TEST(ColourRgb, EightDigitalColours) {
    // Bit 0 of the number is blue, bit 1 green and bit 2 red: 6 is red and green, 0xFFFF00.
    const std::uint32_t expected[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int colour = 0; colour < 8; ++colour) EXPECT_EQ(colourRgb(colour), expected[colour]);
}

TEST_F(CompositorTest, BlankScreenIsBlackEverywhere) {
    compose();
    for (std::uint32_t pixel : frame) ASSERT_EQ(pixel, kBlack);
}

TEST_F(CompositorTest, GraphicsShowThroughThePalette) {
    screen.drawLine(0, 0, 639, 399, 2, LineShape::filledBox);
    screen.drawLine(10, 10, 20, 10, 1, LineShape::line);
    compose();
    EXPECT_EQ(at(0, 0), kGreen);
    EXPECT_EQ(at(15, 10), kBlue);
    // The palette acts when the frame is composed, not when a shape is drawn: the box turns yellow
    // without being drawn again, and the line in colour 1 stays blue.
    screen.setPalette(2, 6);
    compose();
    EXPECT_EQ(at(0, 0), kYellow);
    EXPECT_EQ(at(639, 399), kYellow);
    EXPECT_EQ(at(15, 10), kBlue);
}

TEST_F(CompositorTest, PlainTextLightsItsGlyphOverTheGraphics) {
    screen.drawLine(0, 0, 7, 15, 1, LineShape::filledBox);  // blue under cell 1,1
    printAt(1, 1, 2, "A");
    compose();
    EXPECT_EQ(cellPixels(1, 1),
              everyRow({kGreen, kGreen, kGreen, kGreen, kBlue, kBlue, kBlue, kBlue}));
}

TEST_F(CompositorTest, ReversedTextCutsItsGlyphOutOfTheColour) {
    screen.drawLine(0, 0, 7, 15, 1, LineShape::filledBox);
    printAt(1, 1, 14, "A");
    compose();
    EXPECT_EQ(cellPixels(1, 1),
              everyRow({kBlue, kBlue, kBlue, kBlue, kYellow, kYellow, kYellow, kYellow}));
}

TEST_F(CompositorTest, ReversedSpaceIsASolidBlockAndPlainSpaceIsTransparent) {
    screen.drawLine(0, 0, 639, 399, 1, LineShape::filledBox);
    // A space has no lit pixels, so reversing it fills all 128 pixels of the cell, while the plain
    // one lets all the graphics through.
    printAt(3, 10, 14, " ");
    printAt(3, 11, 7, " ");
    compose();
    EXPECT_EQ(cellPixels(3, 10), std::vector<std::uint32_t>(128, kYellow));
    EXPECT_EQ(cellPixels(3, 11), std::vector<std::uint32_t>(128, kBlue));
}

TEST_F(CompositorTest, BlinkingCellsFollowTheBlinkPhase) {
    screen.drawLine(0, 0, 639, 399, 1, LineShape::filledBox);
    printAt(1, 1, 23, "A");  // white, blinking
    printAt(1, 2, 30, "A");  // yellow, reversed and blinking
    printAt(1, 3, 6, "A");   // yellow, plain: never blinks
    const std::vector<std::uint32_t> plainA =
        everyRow({kWhite, kWhite, kWhite, kWhite, kBlue, kBlue, kBlue, kBlue});
    const std::vector<std::uint32_t> reversedA =
        everyRow({kBlue, kBlue, kBlue, kBlue, kYellow, kYellow, kYellow, kYellow});
    const std::vector<std::uint32_t> steadyA =
        everyRow({kYellow, kYellow, kYellow, kYellow, kBlue, kBlue, kBlue, kBlue});
    // In the hidden phase the whole cell gives way to the graphics, the block of a reversed
    // character included.
    const std::vector<std::uint32_t> hidden(128, kBlue);

    compose(true);
    EXPECT_EQ(cellPixels(1, 1), plainA);
    EXPECT_EQ(cellPixels(1, 2), reversedA);
    EXPECT_EQ(cellPixels(1, 3), steadyA);
    compose(false);
    EXPECT_EQ(cellPixels(1, 1), hidden);
    EXPECT_EQ(cellPixels(1, 2), hidden);
    EXPECT_EQ(cellPixels(1, 3), steadyA);
}

TEST_F(CompositorTest, FullWidthCharacterAtColumnEightyWrapsToTheNextRow) {
    // Two cells do not fit at column 80, so the character moves down as a whole and leaves cell
    // (1, 80) empty.
    printAt(1, 80, 2, kWide);
    compose();
    EXPECT_EQ(cellPixels(1, 80), std::vector<std::uint32_t>(128, kBlack));
    EXPECT_EQ(cellPixels(2, 1),
              everyRow({kGreen, kGreen, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}));
    // The right half is the low byte of 0xC003, 0x03, which lights the last two of its eight
    // columns.
    EXPECT_EQ(cellPixels(2, 2),
              everyRow({kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kGreen, kGreen}));
}

TEST_F(CompositorTest, HalfLeftOfAFullWidthCharacterStillShowsItsHalf) {
    printAt(1, 1, 7, kWide);
    printAt(1, 2, 7, " ");  // right half overwritten
    printAt(2, 1, 7, kWide);
    printAt(2, 1, 7, " ");  // left half overwritten
    compose();
    const std::vector<std::uint32_t> leftHalf =
        everyRow({kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack});
    const std::vector<std::uint32_t> rightHalf =
        everyRow({kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite, kWhite});
    const std::vector<std::uint32_t> blank(128, kBlack);
    EXPECT_EQ(cellPixels(1, 1), leftHalf);
    EXPECT_EQ(cellPixels(1, 2), blank);
    EXPECT_EQ(cellPixels(2, 1), blank);
    EXPECT_EQ(cellPixels(2, 2), rightHalf);
}

TEST_F(CompositorTest, PaletteWhitensTheBackgroundWhileTextKeepsItsColours) {
    printAt(1, 1, 1, "A");
    printAt(1, 2, 14, " ");
    // Colour 0 is what undrawn graphics hold, so changing its entry recolours the whole
    // background, including the part seen through the unlit columns of the "A".
    screen.setPalette(0, 7);
    compose();
    EXPECT_EQ(cellPixels(1, 1),
              everyRow({kBlue, kBlue, kBlue, kBlue, kWhite, kWhite, kWhite, kWhite}));
    EXPECT_EQ(cellPixels(1, 2), std::vector<std::uint32_t>(128, kYellow));
    EXPECT_EQ(at(639, 399), kWhite);
    EXPECT_EQ(at(320, 200), kWhite);

    screen.setPalette(0, 0);
    compose();
    EXPECT_EQ(at(639, 399), kBlack);
    EXPECT_EQ(at(4, 0), kBlack);
    EXPECT_EQ(at(0, 0), kBlue);
}

TEST_F(CompositorTest, TextColoursIgnoreThePalette) {
    screen.setPalette(2, 4);
    // The last cell starts at x 632 and covers y 384 to 399. The checks below take its first and
    // last rows, so the glyph must reach the bottom edge of the frame.
    printAt(25, 80, 2, "A");
    compose();
    EXPECT_EQ(at(79 * 8, 24 * 16), kGreen);
    EXPECT_EQ(at(79 * 8, 399), kGreen);
}

TEST_F(CompositorTest, SpanVersionNeedsAWholeFrame) {
    printAt(1, 1, 2, "A");
    // A span shorter than kFramePixels must be left exactly as it was, not filled as far as it
    // goes.
    std::vector<std::uint32_t> small(100, 0x123456);
    composeFrame(screen.text(), screen.graphics(), glyphs, true, std::span<std::uint32_t>(small));
    EXPECT_EQ(small, std::vector<std::uint32_t>(100, 0x123456));
    composeFrame(screen.text(), screen.graphics(), glyphs, true, std::span<std::uint32_t>(frame));
    EXPECT_EQ(at(0, 0), kGreen);
}

}  // namespace
}  // namespace velmo
