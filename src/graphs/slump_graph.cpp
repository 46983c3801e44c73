// A line through every game's medal count and a mark at every bonus.
#include "graphs/slump_graph.h"

#include <algorithm>

#include "graphs/course_outline.h"

namespace velmo::graphs {
namespace {

// The top edge of the space given to the plot; the title at 14 and the subtitle at 40 have to fit
// above it.
constexpr double kTitleHeight = 62.0;

// Only exactly 1 takes the singular, so zero reads "0 big bonuses"; tickLabel puts in the
// thousands separator, as in "8,000 games".
std::string countOf(long long n, const std::string& one, const std::string& many) {
    return tickLabel(static_cast<double>(n)) + " " + (n == 1 ? one : many);
}

// "player: skilled; switched on at 10:00:44; " as far as the trace names them.
std::string origin(const DayCourse& c) {
    std::string text;
    if (!c.player.empty()) text += "player: " + c.player + "; ";
    if (!c.switchedOn.empty()) text += "switched on at " + c.switchedOn + "; ";
    return text;
}

// Only the big bonuses are counted; the regular ones are the rest, so 5 marks with 2 big ones give
// "2 big bonuses, 3 regular bonuses".
std::string subtitle(const DayCourse& c) {
    long long big = 0;
    for (const BonusMark& mark : c.bonuses) big += mark.big ? 1 : 0;
    const long long regular = static_cast<long long>(c.bonuses.size()) - big;
    return origin(c) + countOf(c.lastGame(), "game", "games") + ", " +
           tickLabel(static_cast<double>(c.medals.back()), true) + " medals at the end; " +
           countOf(big, "big bonus", "big bonuses") + ", " +
           countOf(regular, "regular bonus", "regular bonuses");
}

// The course is drawn first and clipped to the plot; the marks follow after the restore, so they
// lie on top of the line and one at the edge is not cut in half.
void drawCourse(cairo_t* cr, const DayCourse& c, const PlotArea& a) {
    cairo_save(cr);
    clipTo(cr, a);
    setColour(cr, palette::kCourse);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // cairo_save does not set the current path aside, so leftovers are dropped here. With no
    // current point, the first cairo_line_to only moves there.
    cairo_new_path(cr);
    for (std::size_t i : courseOutline(c.games, c.medals, a.x))
        cairo_line_to(cr, a.x.at(static_cast<double>(c.games[i])),
                      a.y.at(static_cast<double>(c.medals[i])));
    cairo_stroke(cr);
    cairo_restore(cr);
    for (const BonusMark& mark : c.bonuses)
        drawBonusMark(cr, a.x.at(static_cast<double>(mark.game)),
                      a.y.at(static_cast<double>(mark.medals)), mark.big);
}

// The legend goes in the top corner the course stays further below.
LegendCorner legendCorner(const DayCourse& c, const PlotArea& a) {
    // Both heights are in medals and start at the bottom of the axis, the lowest a side can be.
    double leftTop = a.y.low, rightTop = a.y.low;
    for (std::size_t i = 0; i < c.games.size(); ++i) {
        const double x = a.x.at(static_cast<double>(c.games[i]));
        const double medals = static_cast<double>(c.medals[i]);
        // Each side is 40% of the plot's width and the middle fifth counts for neither. With a
        // plot from 100 to 900, the left side ends at 420 and the right one starts at 580.
        if (x < a.left + 0.4 * (a.right - a.left)) leftTop = std::max(leftTop, medals);
        if (x > a.left + 0.6 * (a.right - a.left)) rightTop = std::max(rightTop, medals);
    }
    // A tie keeps the legend on the left. A day that only loses has its highest point at the left,
    // which sends the legend to the right.
    return rightTop < leftTop ? LegendCorner::topRight : LegendCorner::topLeft;
}

}  // namespace

std::string machineTypeTitle(int machineType) {
    static const char* const programs[] = {"forced consecutive bonuses",
                                           "luck-driven consecutive bonuses", "normal program"};
    const std::string type = "type " + std::to_string(machineType);
    // Guards the array index below: types 1 to 3 map to entries 0 to 2, and another number, such
    // as the 0 of a default DayCourse, gets the bare "type 0".
    if (machineType < 1 || machineType > 3) return type;
    return type + " (" + programs[machineType - 1] + ")";
}

PlotArea slumpLayout(const DayCourse& c, PageSize page) {
    // The games axis ends with the day; the medals axis on round numbers around it.
    const double xHigh = static_cast<double>(std::max(1LL, c.lastGame()));
    // Needs at least one medal count, which the starting point (0, 0) of a DayCourse provides;
    // that point also keeps zero on the axis.
    const auto [low, high] = std::minmax_element(c.medals.begin(), c.medals.end());
    double yLow = static_cast<double>(*low), yHigh = static_cast<double>(*high);
    // A little room above and below, so the line never runs along the frame.
    const double margin = 0.04 * (yHigh - yLow);
    // A course from -1000 to 500 has a margin of 60 and becomes -1060 to 560 before it is widened
    // to ticks. A flat course has no margin, and widenToTicks opens up its empty range.
    yLow -= margin;
    yHigh += margin;
    widenToTicks(yLow, yHigh, 6);
    return plotAreaIn(16, kTitleHeight, page.width - 8, page.height - 8, 0.0, xHigh, yLow, yHigh);
}

void paintSlumpGraph(cairo_t* cr, const DayCourse& c, PageSize page) {
    // A new ARGB32 image is transparent, so the white page has to be laid down before the rest.
    setColour(cr, {1.0, 1.0, 1.0});
    cairo_paint(cr);
    TextStyle title;
    title.size = 18.0;
    title.bold = true;
    drawText(cr, 24, 14,
             "A day on machine " + machineTypeTitle(c.machineType) + ", setting " +
                 std::to_string(c.setting),
             title);
    TextStyle sub;
    sub.size = 13.0;
    drawText(cr, 24, 40, subtitle(c), sub);
    const PlotArea area = slumpLayout(c, page);
    drawAxes(cr, area, {"games played", "medals gained or lost", true});
    drawCourse(cr, c, area);
    drawLegend(cr, area,
               {{LegendMark::line, palette::kCourse, "medals gained or lost (pay − bet of 3)"},
                {LegendMark::bigBonus, palette::kBig, "big bonus (365 medals)"},
                {LegendMark::regularBonus, palette::kRegular, "regular bonus (90 medals)"}},
               legendCorner(c, area));
}

std::string writeSlumpGraph(const DayCourse& c, const std::string& path) {
    // kSlumpPage sizes both the surface and the layout, which must agree. Capturing `c` by
    // reference holds because the painter runs before writeGraph returns.
    return writeGraph(path, kSlumpPage, [&](cairo_t* cr) { paintSlumpGraph(cr, c, kSlumpPage); });
}

}  // namespace velmo::graphs
