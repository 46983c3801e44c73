// What every chart shares: the plot's rectangle and scales, the axes with their ticks, grid and
// labels, the legend, and the colours and type the charts use.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "graphs/scale.h"

namespace velmo::graphs {

struct Colour {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};

namespace palette {
inline constexpr Colour kInk{0.13, 0.13, 0.15};
inline constexpr Colour kGrid{0.88, 0.89, 0.91};
inline constexpr Colour kZero{0.45, 0.45, 0.48};
inline constexpr Colour kCourse{0.10, 0.30, 0.65};     // a day's medal course
inline constexpr Colour kBig{0.85, 0.15, 0.12};        // big bonus marks
inline constexpr Colour kRegular{0.10, 0.60, 0.25};    // regular bonus marks
inline constexpr Colour kOuterBand{0.70, 0.80, 0.93};  // 5% to 95% of the machines
inline constexpr Colour kInnerBand{0.42, 0.60, 0.85};  // 25% to 75%
inline constexpr Colour kMedian{0.05, 0.20, 0.50};
inline constexpr Colour kOverlay{0.90, 0.45, 0.05};  // a player's own day over the bands
inline constexpr Colour kBars{0.42, 0.60, 0.85};
}  // namespace palette

void setColour(cairo_t* cr, Colour colour);

// Text in the charts' sans-serif face. `alignX`: 0 left, 0.5 centre, 1 right at x;
// `alignY` likewise from the top; `angle` in radians, counter-clockwise when negative.
struct TextStyle {
    double size = 13.0;
    bool bold = false;
    double alignX = 0.0;
    double alignY = 0.0;
    double angle = 0.0;
    Colour colour = palette::kInk;
};
void drawText(cairo_t* cr, double x, double y, const std::string& text, const TextStyle& style);

// The plot's rectangle on the page and the scales that map the figures into it.
struct PlotArea {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    Scale x, y;
};

// A plot area inside a box of the page, leaving room for the tick labels and axis titles.
PlotArea plotAreaIn(double left, double top, double right, double bottom, double xLow, double xHigh,
                    double yLow, double yHigh);

struct AxisLabels {
    std::string x;
    std::string y;
    bool signedY = false;  // "+1,000": medals gained or lost
    int xTicks = 8;
    int yTicks = 6;
};

// The grid, the zero line when zero is in range, the frame, the ticks and the axis titles.
void drawAxes(cairo_t* cr, const PlotArea& area, const AxisLabels& labels);

// Clips drawing to the plot area, for the series that may run past it.
void clipTo(cairo_t* cr, const PlotArea& area);

enum class LegendMark { line, band, bigBonus, regularBonus, bar };
struct LegendEntry {
    LegendMark mark = LegendMark::line;
    Colour colour;
    std::string label;
};

// The legend in a top corner of the plot, on a white ground.
enum class LegendCorner { topLeft, topRight };
void drawLegend(cairo_t* cr, const PlotArea& area, const std::vector<LegendEntry>& entries,
                LegendCorner corner = LegendCorner::topLeft);

// A bonus marker: a filled circle for a big bonus, a triangle for a regular one.
void drawBonusMark(cairo_t* cr, double x, double y, bool big);

}  // namespace velmo::graphs
