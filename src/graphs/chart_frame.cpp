// Axes and legends drawn with Cairo's text and paths.
#include "graphs/chart_frame.h"

#include <algorithm>
#include <cmath>

namespace velmo::graphs {
namespace {

// Turns ranges of figures into a framed chart on a Cairo context. plotAreaIn fixes the rectangle
// and the two scales, and the axes, the legend and the clip then place themselves by that one
// PlotArea. Labels go through drawText, which shares selectFace with the legend's measuring. The
// drawing functions put the Cairo state back when they are done, while setColour and clipTo leave
// their change in force for the caller.
constexpr const char* kFace = "DejaVu Sans";
constexpr double kTickLength = 5.0;

void selectFace(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

// Colour, width and dash are whatever the caller has set; the stroke uses up the path, so
// successive calls don't join up.
void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// A mark fills a slot 24 units wide from x, centred on y; drawLegend counts on the same 24 for the
// box width and the label offset.
void drawLegendMark(cairo_t* cr, const LegendEntry& entry, double x, double y) {
    setColour(cr, entry.colour);
    switch (entry.mark) {
        case LegendMark::line:
            cairo_set_line_width(cr, 2.5);
            strokeLine(cr, x, y, x + 24, y);
            break;
        case LegendMark::band:
        case LegendMark::bar:
            cairo_rectangle(cr, x, y - 6, 24, 12);
            cairo_fill(cr);
            break;
        // drawBonusMark picks its colours from the palette itself, so the entry's own colour has
        // no effect here.
        case LegendMark::bigBonus:
        case LegendMark::regularBonus:
            drawBonusMark(cr, x + 12, y, entry.mark == LegendMark::bigBonus);
            break;
    }
}

}  // namespace

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void drawText(cairo_t* cr, double x, double y, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    selectFace(cr, style);
    setColour(cr, style.colour);
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text.c_str(), &ink);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // The origin moves to the anchor before the turn, so the text rotates about (x, y) and the
    // alignment below runs along the turned text.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, style.angle);
    // Lined up on the font's ascent and descent, so labels of one row share a baseline.
    const double height = font.ascent + font.descent;
    // Cairo places text by its baseline, hence the ascent added back: with ascent 12, descent 4
    // and alignY 0.5 the baseline lies 4 below y.
    cairo_move_to(cr, -style.alignX * ink.x_advance, -style.alignY * height + font.ascent);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);  // no current point left behind for the next path to start from
    cairo_restore(cr);
}

PlotArea plotAreaIn(double left, double top, double right, double bottom, double xLow, double xHigh,
                    double yLow, double yHigh) {
    PlotArea area;
    area.left = left + 78;  // the y tick labels and the y axis title
    area.top = top + 8;
    area.right = right - 16;
    area.bottom = bottom - 50;  // the x tick labels and the x axis title
    area.x = {xLow, xHigh, area.left, area.right};
    // Cairo's y grows downwards, so the low figure maps to the bottom edge and the high one to the
    // top.
    area.y = {yLow, yHigh, area.bottom, area.top};
    return area;
}

void drawAxes(cairo_t* cr, const PlotArea& a, const AxisLabels& labels) {
    cairo_save(cr);
    cairo_set_line_width(cr, 1.0);
    const std::vector<double> xs = niceTicks(a.x.low, a.x.high, labels.xTicks);
    const std::vector<double> ys = niceTicks(a.y.low, a.y.high, labels.yTicks);
    setColour(cr, palette::kGrid);
    for (double x : xs) strokeLine(cr, a.x.at(x), a.top, a.x.at(x), a.bottom);
    for (double y : ys) strokeLine(cr, a.left, a.y.at(y), a.right, a.y.at(y));
    // Strictly inside only: a zero at either end would fall on the frame.
    if (a.y.low < 0.0 && a.y.high > 0.0) {
        setColour(cr, palette::kZero);
        const double dash[] = {6.0, 4.0};
        cairo_set_dash(cr, dash, 2, 0.0);
        strokeLine(cr, a.left, a.y.at(0.0), a.right, a.y.at(0.0));
        // Without this the frame and the tick marks below would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0.0);
    }
    setColour(cr, palette::kInk);
    cairo_rectangle(cr, a.left, a.top, a.right - a.left, a.bottom - a.top);
    cairo_stroke(cr);
    TextStyle tick;
    tick.size = 12.0;
    tick.alignX = 0.5;
    for (double x : xs) {
        strokeLine(cr, a.x.at(x), a.bottom, a.x.at(x), a.bottom + kTickLength);
        drawText(cr, a.x.at(x), a.bottom + kTickLength + 2, tickLabel(x), tick);
    }
    tick.alignX = 1.0;
    tick.alignY = 0.5;
    for (double y : ys) {
        strokeLine(cr, a.left - kTickLength, a.y.at(y), a.left, a.y.at(y));
        drawText(cr, a.left - kTickLength - 3, a.y.at(y), tickLabel(y, labels.signedY), tick);
    }
    TextStyle title;
    title.size = 13.0;
    title.alignX = 0.5;
    title.alignY = 1.0;
    drawText(cr, (a.left + a.right) / 2, a.bottom + 48, labels.x, title);
    title.alignY = 0.0;
    // A quarter turn counter-clockwise makes the title read upwards; its top edge sits at left -
    // 76, just inside the 78 that plotAreaIn reserves.
    title.angle = -M_PI / 2;
    drawText(cr, a.left - 76, (a.top + a.bottom) / 2, labels.y, title);
    cairo_restore(cr);
}

// The clip stays until the caller's cairo_restore, so call this between a save and a restore.
void clipTo(cairo_t* cr, const PlotArea& a) {
    cairo_rectangle(cr, a.left, a.top, a.right - a.left, a.bottom - a.top);
    cairo_clip(cr);
}

void drawLegend(cairo_t* cr, const PlotArea& a, const std::vector<LegendEntry>& entries,
                LegendCorner corner) {
    if (entries.empty()) return;
    cairo_save(cr);
    TextStyle style;
    style.size = 12.0;
    style.alignY = 0.5;
    // The face must be set before measuring, in the style the labels are drawn with, or the box
    // would not fit them.
    selectFace(cr, style);
    double widest = 0.0;
    for (const LegendEntry& entry : entries) {
        cairo_text_extents_t ink;
        cairo_text_extents(cr, entry.label.c_str(), &ink);
        widest = std::max(widest, ink.x_advance);
    }
    constexpr double kRow = 20.0, kPad = 8.0;
    // Three pads: before the mark, between mark and label, and after the label.
    const double width = kPad * 3 + 24 + widest;
    const double x = corner == LegendCorner::topLeft ? a.left + 10 : a.right - 10 - width;
    const double y = a.top + 10;
    const double height = kPad * 2 + kRow * static_cast<double>(entries.size()) - 6;
    setColour(cr, {1.0, 1.0, 1.0, 0.88});
    cairo_rectangle(cr, x, y, width, height);
    // Keeps the path, so the border is stroked on the same rectangle.
    cairo_fill_preserve(cr);
    setColour(cr, palette::kGrid);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The row's centre; a single entry gives a box 30 high with its row at 15, the middle.
        const double rowY = y + kPad + 7 + kRow * static_cast<double>(i);
        drawLegendMark(cr, entries[i], x + kPad, rowY);
        drawText(cr, x + kPad * 2 + 24, rowY, entries[i].label, style);
    }
    cairo_restore(cr);
}

void drawBonusMark(cairo_t* cr, double x, double y, bool big) {
    cairo_save(cr);
    // cairo_save does not cover the path, and cairo_arc would draw a line from a current point
    // left by the caller.
    cairo_new_path(cr);
    setColour(cr, big ? palette::kBig : palette::kRegular);
    if (big) {
        cairo_arc(cr, x, y, 5.0, 0.0, 2 * M_PI);
    } else {
        cairo_move_to(cr, x, y - 6.0);
        cairo_line_to(cr, x + 5.5, y + 4.0);
        cairo_line_to(cr, x - 5.5, y + 4.0);
        cairo_close_path(cr);
    }
    cairo_fill_preserve(cr);
    setColour(cr, {1.0, 1.0, 1.0});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace velmo::graphs
