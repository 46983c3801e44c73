// The graphics screen: lines with their patterns, boxes, filled boxes, the border fill, the
// palette and the argument checks.
#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

#include "platform/fault.h"

namespace velmo {
namespace {

using Point = std::pair<int, int>;

// Collects coordinates into a set, so a test can compare a whole figure with a literal list in any
// order, and a missing pixel and a stray one both show up as a difference.
std::set<Point> pixelsOf(const GraphicsScreen& screen, int colour) {
    std::set<Point> found;
    for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
        for (int x = 0; x < GraphicsScreen::kWidth; ++x) {
            if (screen.pixel(x, y) == colour) found.insert({x, y});
        }
    }
    return found;
}

// Each comparison adds 0 or 1. The tests pair this total with checks on chosen pixels, so a stray
// pixel anywhere on the screen still breaks the count.
int countOf(const GraphicsScreen& screen, int colour) {
    int count = 0;
    for (std::uint8_t pixel : screen.pixels()) count += pixel == colour;
    return count;
}

// True only for a Fault with the argument code. No exception and a Fault with another code both
// give false, while any other exception type passes through and fails the test.
bool raisesArgumentFault(const std::function<void()>& action) {
    try {
        action();
    } catch (const Fault& fault) {
        return fault.code() == FaultCode::ArgumentOutOfRange;
    }
    return false;
}

TEST(GraphicsScreen, StartsBlackWithTheStraightPalette) {
    GraphicsScreen screen;
    EXPECT_EQ(countOf(screen, 0), GraphicsScreen::kWidth * GraphicsScreen::kHeight);
    for (int entry = 0; entry < 8; ++entry) EXPECT_EQ(screen.palette(entry), entry);
}

TEST(GraphicsScreenLine, IncludesBothEndPoints) {
    struct Case {
        Point from, to;
        std::set<Point> expected;
    };
    // Between its ends a line takes the nearest pixel on the shorter axis. From 0,0 to 5,2 the
    // exact heights are 0, 0.4, 0.8, 1.2, 1.6 and 2, which gives rows 0, 0, 1, 1, 2, 2. Swapped
    // end points must give the same set.
    const Case cases[] = {
        {{2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {{6, 3}, {2, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{5, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{1, 0}, {3, 7}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}}},
        {{9, 9}, {9, 9}, {{9, 9}}},
    };
    for (const Case& c : cases) {
        GraphicsScreen screen;
        screen.drawLine(c.from.first, c.from.second, c.to.first, c.to.second, 5, LineShape::line);
        EXPECT_EQ(pixelsOf(screen, 5), c.expected)
            << c.from.first << "," << c.from.second << " to " << c.to.first << "," << c.to.second;
    }
}

TEST(GraphicsScreenLine, SteepAndShallowLinesHaveOnePixelPerStep) {
    const std::pair<Point, Point> lines[] = {
        {{0, 0}, {639, 399}}, {{639, 0}, {0, 399}}, {{10, 300}, {20, 5}}, {{0, 200}, {639, 190}}};
    for (const auto& [from, to] : lines) {
        GraphicsScreen screen;
        screen.drawLine(from.first, from.second, to.first, to.second, 7, LineShape::line);
        // The longer axis sets the number of steps: 10,300 to 20,5 moves 10 across and 295 up, so
        // it takes 295 steps and lights 296 pixels, both ends included.
        const int steps =
            std::max(std::abs(to.first - from.first), std::abs(to.second - from.second));
        EXPECT_EQ(countOf(screen, 7), steps + 1);
        EXPECT_EQ(screen.pixel(from.first, from.second), 7);
        EXPECT_EQ(screen.pixel(to.first, to.second), 7);
    }
}

TEST(GraphicsScreenLine, PatternBitsFromTheMostSignificant) {
    struct Case {
        std::uint16_t pattern;
        std::set<int> litX;  // along a 32-pixel line from x = 0
    };
    std::set<int> all, even, odd;
    for (int x = 0; x < 32; ++x) {
        all.insert(x);
        (x % 2 ? odd : even).insert(x);
    }
    // Bit 15 belongs to the first pixel and the pattern starts again after 16, so 32 pixels show
    // two rounds: 0x8000 lights 0 and 16, 0x0001 lights 15 and 31.
    const Case cases[] = {
        {0xFFFF, all},     {0xAAAA, even},     {0x5555, odd},
        {0x8000, {0, 16}}, {0x0001, {15, 31}}, {0xF000, {0, 1, 2, 3, 16, 17, 18, 19}},
        {0x0000, {}},
    };
    for (const Case& c : cases) {
        GraphicsScreen screen;
        screen.drawLine(0, 0, 31, 0, 3, LineShape::line, c.pattern);
        std::set<int> lit;
        for (auto [x, y] : pixelsOf(screen, 3)) lit.insert(x);
        EXPECT_EQ(lit, c.litX) << std::hex << c.pattern;
    }
}

TEST(GraphicsScreenLine, AlternatingPatternsMakeADottedBand) {
    GraphicsScreen screen;
    screen.drawLine(100, 50, 300, 50, 6, LineShape::line, 0xAAAA);
    screen.drawLine(100, 51, 300, 51, 6, LineShape::line, 0x5555);
    for (int x = 100; x <= 300; ++x) {
        EXPECT_NE(screen.pixel(x, 50), screen.pixel(x, 51)) << x;
        // The first pixel has no left neighbour on the line, so the comparison along the row
        // starts at 101.
        if (x > 100) {
            EXPECT_NE(screen.pixel(x, 50), screen.pixel(x - 1, 50)) << x;
        }
    }
    // Each row has 201 pixels. The upper one lights the 101 at even offsets and the lower one the
    // 100 at odd offsets.
    EXPECT_EQ(countOf(screen, 6), 201);
}

TEST(GraphicsScreenLine, PointsOffTheScreenAreSkipped) {
    GraphicsScreen screen;
    screen.drawLine(-10, 5, 10, 5, 2, LineShape::line);
    screen.drawLine(630, 399, 700, 399, 2, LineShape::line);
    screen.drawLine(-32768, -32768, -1, -1, 2, LineShape::line);
    screen.drawLine(0, 500, 639, 500, 2, LineShape::line);
    // The first line shows x 0 to 10, which is 11 pixels, and the second x 630 to 639, which is
    // 10. The diagonal ends at -1,-1 and the last line lies below row 399, so neither adds any.
    EXPECT_EQ(countOf(screen, 2), 11 + 10);
    EXPECT_EQ(screen.pixel(0, 5), 2);
    EXPECT_EQ(screen.pixel(639, 399), 2);
}

TEST(GraphicsScreenBox, FourSidesOnly) {
    GraphicsScreen screen;
    // The corners come bottom right first, so the box has to put them in order itself.
    screen.drawLine(30, 20, 10, 10, 4, LineShape::box);
    for (int y = 8; y <= 22; ++y) {
        for (int x = 8; x <= 32; ++x) {
            const bool inRect = x >= 10 && x <= 30 && y >= 10 && y <= 20;
            const bool side = inRect && (x == 10 || x == 30 || y == 10 || y == 20);
            EXPECT_EQ(screen.pixel(x, y), side ? 4 : 0) << x << "," << y;
        }
    }
    // The top and bottom rows have 21 pixels each. The corners are already in them, so each
    // upright side adds only the 9 between.
    EXPECT_EQ(countOf(screen, 4), 2 * 21 + 2 * 9);
}

TEST(GraphicsScreenBox, SidesFollowThePattern) {
    GraphicsScreen screen;
    screen.drawLine(0, 0, 20, 10, 1, LineShape::box, 0x8000);
    // Each side lights its first pixel and every sixteenth after it: the top and bottom from the
    // left, the left and right sides from the top.
    const std::set<Point> expected = {{0, 0}, {16, 0}, {20, 0}, {0, 10}, {16, 10}};
    // The upright sides are 11 pixels tall, too short for a second lit pixel, and the right one
    // starts at 20,0, so the corner 20,10 stays dark.
    EXPECT_EQ(pixelsOf(screen, 1), expected);
}

TEST(GraphicsScreenBox, FilledBoxCoversBordersAndIgnoresThePattern) {
    GraphicsScreen screen;
    // With pattern 0 a plain line would light nothing, so any lit pixel here shows that the
    // pattern is not applied. The corners are again given in reverse.
    screen.drawLine(12, 7, 3, 2, 6, LineShape::filledBox, 0x0000);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 15; ++x) {
            const bool inside = x >= 3 && x <= 12 && y >= 2 && y <= 7;
            EXPECT_EQ(screen.pixel(x, y), inside ? 6 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(countOf(screen, 6), 10 * 6);
}

TEST(GraphicsScreenBox, FilledBoxIsClippedToTheScreen) {
    GraphicsScreen screen;
    screen.drawLine(-100, -100, 10000, 10000, 5, LineShape::filledBox);
    EXPECT_EQ(countOf(screen, 5), GraphicsScreen::kWidth * GraphicsScreen::kHeight);
    GraphicsScreen other;
    // This box ends one column left of the screen. Pulling its right edge in to 0 instead of
    // dropping the box would wrongly colour column 0.
    other.drawLine(-100, -100, -1, 399, 5, LineShape::filledBox);
    EXPECT_EQ(countOf(other, 5), 0);
}

TEST(GraphicsScreenPaint, FillsTheInsideOfAClosedBox) {
    GraphicsScreen screen;
    screen.drawLine(100, 100, 200, 150, 2, LineShape::box);
    screen.drawLine(0, 0, 50, 50, 3, LineShape::filledBox);  // outside, another colour
    screen.paint(150, 125, 4, 2);
    for (int y = 0; y < GraphicsScreen::kHeight; ++y) {
        for (int x = 0; x < GraphicsScreen::kWidth; ++x) {
            const bool inside = x > 100 && x < 200 && y > 100 && y < 150;
            const bool side = !inside && x >= 100 && x <= 200 && y >= 100 && y <= 150;
            const int expected = inside ? 4 : side ? 2 : (x <= 50 && y <= 50) ? 3 : 0;
            // ASSERT stops at the first wrong pixel, because a leaking fill could otherwise report
            // many thousands of them.
            ASSERT_EQ(screen.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(GraphicsScreenPaint, FillsOverOtherColoursUpToTheBorderOnly) {
    GraphicsScreen screen;
    screen.drawLine(10, 10, 60, 40, 7, LineShape::box);
    // Marks inside in the fill colour and in a third colour are filled over.
    screen.drawLine(11, 20, 59, 20, 5, LineShape::line);
    screen.drawLine(30, 11, 30, 39, 1, LineShape::line);
    // The two marks run from wall to wall and cut the inside into four parts. The seed lies in the
    // top left one, so the full 49 by 29 area is reached only by crossing both the fill colour and
    // the third colour.
    screen.paint(12, 12, 5, 7);
    EXPECT_EQ(countOf(screen, 5), 49 * 29);
    EXPECT_EQ(countOf(screen, 1), 0);
    EXPECT_EQ(countOf(screen, 7), 2 * 51 + 2 * 29);
}

TEST(GraphicsScreenPaint, FillColourEqualToTheBorderColour) {
    GraphicsScreen screen;
    screen.drawLine(10, 10, 20, 20, 3, LineShape::box);
    // Here painted pixels look like border to the fill itself, yet it must still reach all 81
    // inner pixels, which with the 40 of the box make 121.
    screen.paint(15, 15, 3, 3);
    EXPECT_EQ(countOf(screen, 3), 11 * 11);
}

TEST(GraphicsScreenPaint, SeedOnTheBorderOrOffTheScreenDoesNothing) {
    GraphicsScreen screen;
    screen.drawLine(10, 10, 20, 20, 3, LineShape::box);
    // One seed lies on the left side of the box; the others lie one step beyond the left, right
    // and bottom edges of the screen.
    screen.paint(10, 15, 6, 3);
    screen.paint(-1, 0, 6, 3);
    screen.paint(640, 0, 6, 3);
    screen.paint(0, 400, 6, 3);
    EXPECT_EQ(countOf(screen, 6), 0);
}

TEST(GraphicsScreenPaint, SpreadsOnlyThroughSideNeighbours) {
    GraphicsScreen screen;
    // A diagonal closes the top left corner for a fill that does not step diagonally.
    screen.drawLine(0, 20, 20, 0, 7, LineShape::line);
    screen.paint(0, 0, 2, 7);
    // The pixels with x + y below 20 form rows of 20, 19 and so on down to 1, 210 in all. Diagonal
    // steps would slip between the line's pixels and colour the far side too.
    EXPECT_EQ(countOf(screen, 2), 20 * 21 / 2);
    EXPECT_EQ(screen.pixel(21, 21), 0);
}

TEST(GraphicsScreenPaint, WholeScreenAndWindingAreasAreFilled) {
    GraphicsScreen screen;
    screen.paint(320, 200, 5, 7);
    EXPECT_EQ(countOf(screen, 5), GraphicsScreen::kWidth * GraphicsScreen::kHeight);

    // A comb: walls on every other column, open alternately at the top and the bottom, so the
    // area winds through the whole screen.
    GraphicsScreen comb;
    // Walls stand at x = 1, 3, 5 up to 639, each 399 pixels tall. The wall at 1 is open at row 0,
    // the one at 3 at row 399, and so on in turn.
    for (int x = 1; x < GraphicsScreen::kWidth; x += 2) {
        const int gap = (x / 2) % 2 == 0 ? 0 : 399;
        comb.drawLine(x, gap == 0 ? 1 : 0, x, gap == 0 ? 399 : 398, 7, LineShape::line);
    }
    const int walls = countOf(comb, 7);
    // The seed is in column 0, at the left end of the winding path. That path is 128,320 pixels
    // long, so a fill that called itself once per pixel could run out of stack.
    comb.paint(0, 200, 4, 7);
    EXPECT_EQ(countOf(comb, 4), GraphicsScreen::kWidth * GraphicsScreen::kHeight - walls);
}

TEST(GraphicsScreen, SetPaletteChangesTheEntryNotThePixels) {
    GraphicsScreen screen;
    screen.drawLine(0, 0, 9, 0, 3, LineShape::line);
    screen.setPalette(0, 7);
    screen.setPalette(3, 0);
    EXPECT_EQ(screen.palette(0), 7);
    EXPECT_EQ(screen.palette(3), 0);
    EXPECT_EQ(countOf(screen, 3), 10);
    // Clearing puts every pixel back to entry 0 but leaves the palette alone, so entry 0 still
    // maps to 7.
    screen.clear();
    EXPECT_EQ(countOf(screen, 0), GraphicsScreen::kWidth * GraphicsScreen::kHeight);
    EXPECT_EQ(screen.palette(0), 7);
}

TEST(GraphicsScreen, OutOfRangeArgumentsAreFaults) {
    GraphicsScreen screen;
    // The actions share one screen by reference, so the checks after the loop cover the effect of
    // all the refused calls together.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"line colour 8", [&] { screen.drawLine(0, 0, 1, 1, 8, LineShape::line); }},
        {"line colour -1", [&] { screen.drawLine(0, 0, 1, 1, -1, LineShape::line); }},
        {"filled colour 8", [&] { screen.drawLine(0, 0, 1, 1, 8, LineShape::filledBox); }},
        {"shape", [&] { screen.drawLine(0, 0, 1, 1, 1, static_cast<LineShape>(3)); }},
        {"shape -1", [&] { screen.drawLine(0, 0, 1, 1, 1, static_cast<LineShape>(-1)); }},
        {"fill colour", [&] { screen.paint(5, 5, 8, 1); }},
        {"border colour", [&] { screen.paint(5, 5, 1, -1); }},
        {"palette entry 8", [&] { screen.setPalette(8, 0); }},
        {"palette entry -1", [&] { screen.setPalette(-1, 0); }},
        {"palette colour 8", [&] { screen.setPalette(0, 8); }},
    };
    for (const auto& [name, action] : cases) EXPECT_TRUE(raisesArgumentFault(action)) << name;
    // A refused call must change nothing, so the arguments have to be checked before the first
    // pixel or palette entry is written.
    EXPECT_EQ(countOf(screen, 0), GraphicsScreen::kWidth * GraphicsScreen::kHeight);
    for (int entry = 0; entry < 8; ++entry) EXPECT_EQ(screen.palette(entry), entry);
    // The highest entry and colour, 7, and the lowest colour, 0, are still accepted, which guards
    // against limits that are one too tight.
    EXPECT_FALSE(raisesArgumentFault([&] { screen.setPalette(7, 7); }));
    EXPECT_FALSE(raisesArgumentFault([&] { screen.drawLine(0, 0, 1, 1, 0, LineShape::box); }));
}

}  // namespace
}  // namespace velmo
