// The cabinet as the player sees it: the composed picture after the cabinet is drawn, checked
// pixel by pixel at the frames, bezel, markings, plates and panel, and the pay table's columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/cabinet.h"
#include "display/glyph_artwork.h"
#include "display_machine.h"
#include "host_output/compositor.h"
#include "host_output/system_font.h"

namespace velmo {
namespace {

// Draws the cabinet on a fresh machine, composes its text and graphics into one RGB picture, and
// compares chosen pixels with the colours expected there. The fixture does the drawing and
// composing before each test, while the font is built once and shared by the suite. Most tests go
// through expectPoints, which also makes sure that no character covers the pixel. Where text would
// hide the shape, or is itself the subject, a test reads the graphics screen or the text cells
// instead of the picture.
constexpr std::uint32_t kBlack = colourRgb(0), kBlue = colourRgb(1), kGreen = colourRgb(2),
                        kRed = colourRgb(4), kYellow = colourRgb(6), kWhite = colourRgb(7);

struct Point {
    int x, y;
    std::uint32_t rgb;
    const char* what;
};

class CabinetPicture : public ::testing::Test {
protected:
    // GoogleTest runs this before the first SetUp, which dereferences the font; the machine and
    // picture are new for each test.
    static void SetUpTestSuite() { font = std::make_unique<SystemFont>(gameGlyphs()); }
    static void TearDownTestSuite() { font.reset(); }

    void SetUp() override {
        drawCabinet(machine.g);
        // composeScreen gets a bare pointer and cannot grow the vector, so the picture must have
        // its full size first.
        picture.resize(kFramePixels);
        composeScreen(machine.screen, *font, true, picture.data());
    }

    std::uint32_t at(int x, int y) const {
        // Rows lie one after another, so (3, 2) is at 2 * kFrameWidth + 3. Nothing checks the
        // range: x and y must lie within the frame.
        return picture[static_cast<std::size_t>(y * kFrameWidth + x)];
    }
    // Only a space, half-width or full-width, lies over the pixel: the graphics alone show there.
    bool underBlankCell(int x, int y) const {
        // Cells are 8 pixels wide and 16 high and count from 1: pixel (310, 111) falls in row 111
        // / 16 + 1 = 7, column 310 / 8 + 1 = 39.
        const TextCell& cell = machine.cell(y / 16 + 1, x / 8 + 1);
        if (cell.part == TextCell::Part::half) return cell.byte1 == ' ';
        // The cell is one half of a full-width character, and 0x8140 is the full-width space in
        // Shift-JIS.
        return cell.shiftJis() == 0x8140;
    }
    void expectPoints(const std::vector<Point>& points) const {
        for (const Point& p : points) {
            // Checked apart from the colour, so that a failure tells a covering character from a
            // wrongly drawn shape. Both checks let the loop go on to the remaining points.
            EXPECT_TRUE(underBlankCell(p.x, p.y))
                << p.what << " (" << p.x << "," << p.y << ") lies under text";
            EXPECT_EQ(at(p.x, p.y), p.rgb)
                << std::hex << p.what << " (" << std::dec << p.x << "," << p.y << ")";
        }
    }

    static std::unique_ptr<SystemFont> font;
    testing::DisplayMachine machine;
    std::vector<std::uint32_t> picture;
};

std::unique_ptr<SystemFont> CabinetPicture::font;

// The three reel boxes have the same size and stand 64 pixels apart, their left edges at x = 310,
// 374 and 438. The window and cabinet frames are each a pair of lines one pixel apart, and (240,
// 56) lies just within the inner cabinet corner at (239, 55).
TEST_F(CabinetPicture, RedFramesAtTheirCorners) {
    expectPoints({
        {310, 111, kRed, "left reel box"},
        {360, 240, kRed, "left reel box"},
        {360, 111, kRed, "left reel box"},
        {310, 240, kRed, "left reel box"},
        {374, 111, kRed, "centre reel box"},
        {424, 240, kRed, "centre reel box"},
        {438, 111, kRed, "right reel box"},
        {488, 240, kRed, "right reel box"},
        {305, 106, kRed, "inner window frame"},
        {493, 245, kRed, "inner window frame"},
        {304, 105, kRed, "outer window frame"},
        {494, 246, kRed, "outer window frame"},
        {239, 55, kRed, "inner cabinet frame"},
        {600, 340, kRed, "inner cabinet frame"},
        {238, 54, kRed, "outer cabinet frame"},
        {601, 341, kRed, "outer cabinet frame"},
        {239, 340, kRed, "inner cabinet frame"},
        {601, 54, kRed, "outer cabinet frame"},
        {240, 56, kBlack, "inside the cabinet frame"},
    });
}

// The blue must fill the space between the inner window frame and the reel boxes and stop at their
// red lines. Its first and last points lie one pixel inside the frame's corners, (303, 104) one
// pixel outside the outer frame, and x = 367 midway between the boxes' edges at 360 and 374.
TEST_F(CabinetPicture, BlueBezelAroundBlackReelBoxes) {
    expectPoints({
        {306, 107, kBlue, "bezel at its seed"},
        {492, 244, kBlue, "bezel, lower right"},
        {367, 120, kBlue, "bezel between reels"},
        {431, 230, kBlue, "bezel between reels"},
        {308, 200, kBlue, "bezel left of the reels"},
        {312, 113, kBlack, "inside the left reel"},
        {358, 238, kBlack, "inside the left reel"},
        {335, 120, kBlack, "inside the left reel"},
        {400, 200, kBlack, "inside the centre reel"},
        {470, 120, kBlack, "inside the right reel"},
        {486, 238, kBlack, "inside the right reel"},
        {303, 104, kBlack, "outside the window frame"},
    });
}

TEST_F(CabinetPicture, HorizontalMarkingsCrossTheReels) {
    for (int y : {143, 144, 175, 176, 207, 208}) {
        // One column in each reel.
        for (int x : {330, 400, 470}) {
            expectPoints({{x, y, kBlue, "horizontal marking"}});
        }
    }
    // At x = 350 the diagonals pass near y = 152 and y = 201, well away from these two pixels.
    expectPoints({{350, 142, kBlack, "above the top marking"},
                  {350, 209, kBlack, "below the bottom marking"}});
}

// Inside the reels the only blue off the horizontal markings is the pair of diagonals, each two
// pixels thick, along (303,128)-(496,224) and (303,224)-(496,128).
TEST_F(CabinetPicture, DiagonalMarkingsShowOnTheBlackOfTheReels) {
    // The half puts the line between the two rows of its thickness: at x = 303 it gives 128.5, for
    // rows 128 and 129. At x = 390 falling gives about 171.8 and rising about 181.2.
    auto falling = [](int x) { return 128.5 + (x - 303) * 96.0 / 193.0; };
    auto rising = [](int x) { return 224.5 - (x - 303) * 96.0 / 193.0; };
    // A new column must keep the diagonals off the skipped rows. At x = 335 the falling one is
    // near 144.4, and with 143 and 144 skipped only row 145 could count, short of the two asked
    // for below.
    for (int x : {315, 330, 345, 390, 410, 450, 480}) {
        int nearFalling = 0, nearRising = 0;
        // From just under the red top edge at 111 to just above the bottom one at 240.
        for (int y = 112; y <= 239; ++y) {
            if (y == 143 || y == 144 || y == 175 || y == 176 || y == 207 || y == 208) continue;
            if (at(x, y) != kBlue) continue;
            const bool onFalling = std::abs(y - falling(x)) <= 1.5;
            const bool onRising = std::abs(y - rising(x)) <= 1.5;
            EXPECT_TRUE(onFalling || onRising) << "stray blue at (" << x << "," << y << ")";
            nearFalling += onFalling;
            nearRising += onRising;
        }
        // Near the crossing at x = 399.5 one pixel could count for both lines. Of the columns
        // listed, 390 comes closest, with the lines about 9 pixels apart, so both counts are
        // checked in each.
        if (std::abs(falling(x) - rising(x)) > 4) {
            EXPECT_GE(nearFalling, 2) << "falling diagonal at x = " << x;
            EXPECT_GE(nearRising, 2) << "rising diagonal at x = " << x;
        }
    }
}

TEST_F(CabinetPicture, LampPlatesAndLeads) {
    for (int k = 0; k < 5; ++k) {
        // Plates repeat every 32 pixels: k = 0 gives m = 144 and outline rows 101 to 122, k = 1
        // gives 133 to 154, leaving ten rows between them.
        const int m = 144 + 32 * k;
        const std::string plate = "lamp plate " + std::to_string(k);
        expectPoints({
            {245, m - 43, kBlue, "left plate outline"},
            {245, m - 22, kBlue, "left plate outline"},
            {246, m - 30, kBlack, "gap inside the left outline"},
            {247, m - 30, kBlue, "left plate"},
            {270, m - 38, kBlue, "left plate behind the lamp's full-width space"},
            {502, m - 43, kBlue, "right plate outline"},
            {522, m - 22, kBlue, "right plate outline"},
            {503, m - 38, kBlack, "gap inside the right outline"},
            {520, m - 41, kBlue, "right plate"},
        });
    }
    expectPoints({
        {301, 120, kBlue, "left upper lead"},
        {302, 120, kBlue, "left upper lead"},
        {298, 111, kBlue, "left upper lead box"},
        {298, 112, kBlue, "left upper lead box"},
        {301, 232, kBlue, "left lower lead"},
        {298, 240, kBlue, "left lower lead box"},
        {497, 120, kBlue, "right upper lead"},
        {498, 120, kBlue, "right upper lead"},
        {500, 111, kBlue, "right upper lead box"},
        {500, 240, kBlue, "right lower lead box"},
        {300, 120, kBlack, "beside the left lead"},
        {499, 120, kBlack, "beside the right lead"},
    });
}

// The medal plate and its outline are two pixels apart on each side, which leaves the black line
// tested at (309, 301). The title bar is tested at its ends, x = 312 and 485, with 486 the first
// black column.
TEST_F(CabinetPicture, PlatesBoxesAndTitleBars) {
    expectPoints({
        {310, 302, kBlue, "medal plate"},
        {488, 321, kBlue, "medal plate"},
        {308, 300, kBlue, "medal plate outline"},
        {490, 323, kBlue, "medal plate outline"},
        {309, 301, kBlack, "gap inside the medal plate outline"},
        {534, 190, kBlue, "paid-counter plate"},
        {587, 209, kBlue, "paid-counter plate"},
        {532, 188, kGreen, "paid-counter frame"},
        {589, 250, kGreen, "paid-counter frame"},
        {532, 250, kGreen, "paid-counter frame"},
        {589, 188, kGreen, "paid-counter frame"},
        {271, 63, kWhite, "box behind the notice"},
        {561, 80, kWhite, "box behind the notice"},
        {260, 31, kRed, "box behind the bonus lamp"},
        {570, 48, kRed, "box behind the bonus lamp"},
        {485, 350, kBlue, "title bar"},
        {485, 351, kBlue, "title bar"},
        {485, 368, kBlue, "title bar"},
        {486, 368, kBlack, "right of the title bar"},
        {312, 368, kBlue, "title bar"},
    });
}

// The title lies over most of its three bars; the graphics screen shows them whole.
TEST_F(CabinetPicture, ThreeTitleBars) {
    const GraphicsScreen& graphics = machine.screen.graphics();
    for (int x : {312, 400, 485}) {
        // Starts and ends two rows beyond the bars, so that their outer edges are tested as well
        // as the gaps at 361 and 364. The pixels here are colour numbers, 1 for blue and 0 for
        // black, not RGB.
        for (int y = 348; y <= 370; ++y) {
            const bool bar =
                (y >= 350 && y <= 360) || y == 362 || y == 363 || (y >= 365 && y <= 368);
            EXPECT_EQ(graphics.pixel(x, y), bar ? 1 : 0) << "(" << x << "," << y << ")";
        }
    }
}

TEST_F(CabinetPicture, YellowPanelFrame) {
    expectPoints({
        {1, 384, kYellow, "panel frame"},
        {208, 384, kYellow, "panel frame"},
        {208, 32, kYellow, "panel frame"},
        {208, 200, kYellow, "panel frame"},
        {1, 300, kYellow, "panel frame"},
        {100, 384, kYellow, "panel frame"},
        {209, 200, kBlack, "right of the panel"},
        {0, 300, kBlack, "left of the panel"},
    });
}

// Rows 19 and 20 carry no text: there the panel shows its background alone. Lines at odd y have
// the pattern 0xAAAA from x = 2, at even y 0x5555, so a pixel is blue where x + y is odd.
TEST_F(CabinetPicture, PanelCheckerAlternates) {
    for (int y = 288; y <= 319; ++y) {
        for (int x = 2; x <= 207; ++x) {
            ASSERT_TRUE(underBlankCell(x, y));
            // ASSERT stops at the first wrong pixel, where a shifted pattern could otherwise
            // report thousands. For example (2, 288) has an even sum and is black, and (3, 288) is
            // blue.
            ASSERT_EQ(at(x, y), (x + y) % 2 ? kBlue : kBlack) << "(" << x << "," << y << ")";
        }
    }
}

// Each pay row prints its pay in digit glyphs whose last one fills columns 25 and 26; nothing
// lies right of column 26.
TEST_F(CabinetPicture, PaysLineUpOnColumn26) {
    struct PayRow {
        int row, pay;
    };
    for (const PayRow& r : std::vector<PayRow>{{4, 365},
                                               {6, 365},
                                               {8, 90},
                                               {10, 90},
                                               {12, 15},
                                               {14, 5},
                                               {16, 8},
                                               {18, 8},
                                               {22, 2},
                                               {24, 1}}) {
        int pay = 0, scale = 1, column = 26;
        // Reads the number from its last digit leftwards, two columns to a glyph: for 365, column
        // 26 adds 5, column 24 adds 60 and column 22 adds 300. The first cell that is not the
        // right half of a digit ends it. A pay printed one column off stops at once and leaves 0,
        // which no row expects.
        for (; column > 1; column -= 2, scale *= 10) {
            const TextCell& cell = machine.cell(r.row, column);
            if (cell.part != TextCell::Part::fullRight) break;
            // The digit glyphs have consecutive codes, with 0 at 0xEBD7.
            const int digit = cell.shiftJis() - 0xEBD7;
            if (digit < 0 || digit > 9) break;
            pay += digit * scale;
        }
        EXPECT_EQ(pay, r.pay) << "row " << r.row;
        for (int c = 27; c <= 30; ++c) {
            EXPECT_EQ(machine.cell(r.row, c).byte1, ' ') << "row " << r.row << " column " << c;
        }
        // The digit ends inside the yellow frame at x = 208.
        for (int y = 16 * (r.row - 1); y < 16 * r.row; ++y) {
            // Column 26 covers x = 200 to 207, so this is the last pixel column of the digit's
            // cell.
            EXPECT_NE(at(207, y), kWhite) << "row " << r.row << " touches the frame";
        }
    }
}

}  // namespace
}  // namespace velmo
