// The cabinet drawing, in the order the machine draws it: later pieces lie over earlier ones.
#include "display/cabinet.h"

#include <algorithm>

#include "core/game_texts.h"
#include "core/screen_calls.h"
#include "display/lamps.h"
#include "display/pay_table_panel.h"

namespace velmo {
namespace {

// Paints the whole cabinet, from the reel window with its paylines and lamp plates to the pay
// table panel. drawCabinet turns the state's text-cell anchors into pixels and hands them to the
// helpers, which place the window's pieces by fixed offsets, while the title and the panel's
// background have fixed places on the screen. Shapes go straight to ScreenServices, so they need
// the null check at the top; texts go through the short screen calls. The paid counter and the
// line lamps must follow their plates.
constexpr int kBlue = 1, kGreen = 2, kRed = 4, kYellow = 6, kWhite = 7;

// Pixel anchors at 8 pixels a column and 16 a row: X and Y come from the reel window's cell, CX
// and CY from the medal counter's. A WindowCol of 40 gives X = 320.
struct Anchors {
    int X, Y, CX, CY;
};

void box(ScreenServices& s, int x1, int y1, int x2, int y2, int colour) {
    s.drawLine(x1, y1, x2, y2, colour, LineShape::box);
}
void filledBox(ScreenServices& s, int x1, int y1, int x2, int y2, int colour) {
    s.drawLine(x1, y1, x2, y2, colour, LineShape::filledBox);
}
void line(ScreenServices& s, int x1, int y1, int x2, int y2, int colour) {
    s.drawLine(x1, y1, x2, y2, colour, LineShape::line);
}

void drawFramesAndBezel(ScreenServices& s, const Anchors& a) {
    // The reel frames stand 64 pixels apart, with left edges at X - 10, X + 54 and X + 118.
    for (int i = 0; i < 3; ++i)
        box(s, a.X - 10 + 64 * i, a.Y - 33, a.X + 40 + 64 * i, a.Y + 96, kRed);
    // Two boxes one pixel apart make a frame two pixels thick, here and for the outer bezel.
    box(s, a.X - 15, a.Y - 38, a.X + 173, a.Y + 101, kRed);
    box(s, a.X - 16, a.Y - 39, a.X + 174, a.Y + 102, kRed);
    box(s, a.X - 81, a.Y - 89, a.X + 280, a.Y + 196, kRed);
    box(s, a.X - 82, a.Y - 90, a.X + 281, a.Y + 197, kRed);
    // The fill starts one pixel inside the inner frame and stops at red, so it colours the ground
    // around the reels and not the reels. The red boxes must be closed before it, or the blue
    // would run out.
    s.paint(a.X - 14, a.Y - 37, kBlue, kRed);
}

void drawMedalPlate(ScreenServices& s, const Anchors& a) {
    filledBox(s, a.CX - 106, a.CY - 18, a.CX + 72, a.CY + 1, kBlue);
    box(s, a.CX - 108, a.CY - 20, a.CX + 74, a.CY + 3, kBlue);
}

void drawPaylineMarkings(ScreenServices& s, const Anchors& a) {
    // Each marking is drawn twice, one pixel lower the second time. The diagonals run between Y -
    // 16 and Y + 80, so they cross at about Y + 32, on the middle horizontal.
    line(s, a.X - 17, a.Y - 16, a.X + 176, a.Y + 80, kBlue);
    line(s, a.X - 17, a.Y - 15, a.X + 176, a.Y + 81, kBlue);
    line(s, a.X - 17, a.Y + 80, a.X + 176, a.Y - 16, kBlue);
    line(s, a.X - 17, a.Y + 81, a.X + 176, a.Y - 15, kBlue);
    for (int k = 0; k < 3; ++k) {
        line(s, a.X - 25, a.Y - 1 + 32 * k, a.X + 184, a.Y - 1 + 32 * k, kBlue);
        line(s, a.X - 25, a.Y + 32 * k, a.X + 184, a.Y + 32 * k, kBlue);
    }
}

void drawLampPlates(ScreenServices& s, const Anchors& a) {
    for (int k = 0; k < 5; ++k) {
        // Plates 1 to 3 sit level with the horizontals: for k = 1 the fill spans Y - 9 to Y + 8,
        // around the line at Y - 1 and Y. Plates 0 and 4 lie above and below them, for the
        // diagonals.
        const int m = a.Y + 32 * k;
        filledBox(s, a.X - 73, m - 41, a.X - 27, m - 24, kBlue);
        box(s, a.X - 75, m - 43, a.X - 25, m - 22, kBlue);
        filledBox(s, a.X + 184, m - 41, a.X + 200, m - 24, kBlue);
        box(s, a.X + 182, m - 43, a.X + 202, m - 22, kBlue);
    }
}

// The leads that join the top and bottom lamp plates to the ends of the diagonals: a pair of
// lines at each end of the falling and rising diagonals, then a short box across to the plates.
void drawLeads(ScreenServices& s, int firstX, int secondX, int y, int plateX) {
    for (int x : {firstX, secondX}) line(s, x, y - 15, x, y - 32, kBlue);
    for (int x : {firstX, secondX}) line(s, x, y + 81, x, y + 96, kBlue);
    // The smaller x is the column farther from the window on the left and the nearer one on the
    // right: the boxes run from X - 19 to X - 32 and from X + 177 to X + 184.
    const int boxX = std::min(firstX, secondX);
    filledBox(s, boxX, y - 32, plateX, y - 33, kBlue);
    filledBox(s, boxX, y + 95, plateX, y + 96, kBlue);
}

void drawDiagonalLeads(ScreenServices& s, const Anchors& a) {
    drawLeads(s, a.X - 18, a.X - 19, a.Y, a.X - 32);
    drawLeads(s, a.X + 177, a.X + 178, a.Y, a.X + 184);
}

void drawPaidCounterPlate(ScreenServices& s, const Anchors& a) {
    // Only the upper part is filled; the green frame goes on down to Y + 106.
    filledBox(s, a.X + 214, a.Y + 46, a.X + 267, a.Y + 65, kBlue);
    box(s, a.X + 212, a.Y + 44, a.X + 269, a.Y + 106, kGreen);
}

void printLine(Machine& g, int row, int column, int colour, const std::string& text) {
    setTextColour(g, colour);
    printAt(g, row, column, text, PrintEnd::lineEnd);
}

// The panel's frame and its fine blue checker of two complementary dotted rows.
void drawPanelBackground(ScreenServices& s) {
    box(s, 1, 32, 208, 384, kYellow);
    for (int y = 33; y <= 383; y += 2) {
        s.drawLine(2, y, 207, y, kBlue, LineShape::line, 0xAAAA);
        s.drawLine(2, y + 1, 207, y + 1, kBlue, LineShape::line, 0x5555);
    }
}

}  // namespace

void drawCabinet(Machine& g) {
    ScreenServices* screen = g.host.screen;
    if (!screen) {
        drawMedalCounter(g);  // still keeps Medals within its range
        return;
    }
    ScreenServices& s = *screen;
    const Anchors a{8 * g.WindowCol, 16 * g.WindowRow, 8 * g.CoinCol, 16 * g.CoinRow};
    drawMedalCounter(g);
    drawFramesAndBezel(s, a);
    printLine(g, g.CoinRow, g.CoinCol - 12, kWhite, texts::medalCaption(g.host.language));
    drawMedalPlate(s, a);
    drawPaylineMarkings(s, a);
    drawLampPlates(s, a);
    drawDiagonalLeads(s, a);
    drawPaidCounterPlate(s, a);
    drawPaidCounter(g, 0);
    printLine(g, 5, 35, kRed, texts::playThreeMedalsOnly());
    // Counted from 1, text row 5 covers pixel rows 64 to 79 and column 35 starts at pixel 272, so
    // the box begins one pixel outside the text. Moving the text means moving the box.
    filledBox(s, 271, 63, 561, 80, kWhite);
    drawBonusLamp(g, 0);
    filledBox(s, 260, 31, 570, 48, kRed);
    printLine(g, 23, 40, kYellow, texts::title());
    // The three bars leave pixel rows 361 and 364 free between them, which gives the title's
    // ground its stripes.
    filledBox(s, 312, 365, 485, 368, kBlue);
    filledBox(s, 312, 362, 485, 363, kBlue);
    filledBox(s, 312, 350, 485, 360, kBlue);
    drawPayTablePanel(g);
    drawPanelBackground(s);
    drawLineLamps(g, 0);
}

}  // namespace velmo
