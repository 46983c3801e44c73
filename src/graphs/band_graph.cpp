// Filled bands between percentiles, the median line, the overlay and bars.
#include "graphs/band_graph.h"

#include <algorithm>
#include <cmath>

#include "graphs/course_outline.h"

namespace velmo::graphs {
namespace {

constexpr double kPageWidth = 1000.0;  // at least: one or two panels share it
constexpr double kPanelWidth = 500.0;
constexpr double kBandHeight = 340.0;
constexpr double kHistogramHeight = 240.0;
constexpr double kPanelTitle = 26.0;
constexpr double kPanelHeight = kPanelTitle + kBandHeight + kHistogramHeight;
constexpr double kPageTitle = 64.0;
constexpr std::size_t kColumns = 3;

std::size_t columnsFor(std::size_t panels) {
    return std::clamp<std::size_t>(panels, 1, kColumns);
}

double panelWidth(std::size_t panels) {
    return std::max(kPanelWidth, kPageWidth / static_cast<double>(columnsFor(panels)));
}

// The medal range every band plot shares, so the settings compare at a glance.
void bandRange(const BandGraph& g, double& low, double& high) {
    low = 0.0;
    high = 0.0;
    for (const BandPanel& p : g.panels) {
        for (const auto& band : p.bands) {
            for (long long v : band) {
                low = std::min(low, static_cast<double>(v));
                high = std::max(high, static_cast<double>(v));
            }
        }
    }
    if (g.overlay) {
        for (long long v : g.overlay->medals) {
            low = std::min(low, static_cast<double>(v));
            high = std::max(high, static_cast<double>(v));
        }
    }
    widenToTicks(low, high, 6);
}

double lastGame(const BandGraph& g) {
    double last = 1.0;
    for (const BandPanel& p : g.panels)
        if (!p.games.empty()) last = std::max(last, static_cast<double>(p.games.back()));
    if (g.overlay) last = std::max(last, static_cast<double>(g.overlay->lastGame()));
    return last;
}

long long tallestBar(const Histogram& h) {
    long long tallest = 1;
    for (const auto& counts : h.counts)
        for (long long n : counts) tallest = std::max(tallest, n);
    return tallest;
}

// The band between two percentiles: along the lower one and back along the upper one.
void fillBand(cairo_t* cr, const BandPanel& p, const PlotArea& a, int lower, int upper,
              Colour colour) {
    const auto& lo = p.bands[static_cast<std::size_t>(lower)];
    const auto& hi = p.bands[static_cast<std::size_t>(upper)];
    for (std::size_t i = 0; i < p.games.size(); ++i)
        cairo_line_to(cr, a.x.at(static_cast<double>(p.games[i])),
                      a.y.at(static_cast<double>(lo[i])));
    for (std::size_t i = p.games.size(); i-- > 0;)
        cairo_line_to(cr, a.x.at(static_cast<double>(p.games[i])),
                      a.y.at(static_cast<double>(hi[i])));
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

void strokeSeries(cairo_t* cr, const std::vector<long long>& games,
                  const std::vector<long long>& medals, const PlotArea& a, Colour colour,
                  double width) {
    cairo_new_path(cr);
    for (std::size_t i : courseOutline(games, medals, a.x))
        cairo_line_to(cr, a.x.at(static_cast<double>(games[i])),
                      a.y.at(static_cast<double>(medals[i])));
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

std::vector<LegendEntry> bandLegend(const BandGraph& g) {
    std::vector<LegendEntry> entries = {
        {LegendMark::band, palette::kOuterBand, "5% to 95% of the machines"},
        {LegendMark::band, palette::kInnerBand, "25% to 75%"},
        {LegendMark::line, palette::kMedian, "median machine"}};
    if (g.overlay) entries.push_back({LegendMark::line, palette::kOverlay, g.overlayLabel});
    return entries;
}

void paintBands(cairo_t* cr, const BandGraph& g, const BandPanel& p, const PlotArea& a,
                bool withLegend) {
    drawAxes(cr, a, {"games played", "medals gained or lost", true, 5, 6});
    cairo_save(cr);
    clipTo(cr, a);
    cairo_new_path(cr);
    fillBand(cr, p, a, 0, 4, palette::kOuterBand);
    fillBand(cr, p, a, 1, 3, palette::kInnerBand);
    strokeSeries(cr, p.games, p.bands[2], a, palette::kMedian, 2.0);
    if (g.overlay) strokeSeries(cr, g.overlay->games, g.overlay->medals, a, palette::kOverlay, 1.6);
    cairo_restore(cr);
    if (withLegend) drawLegend(cr, a, bandLegend(g));
}

// The bars' width is in the axis title, and the player's line has the colour and the label it
// has in the band plot's legend, so the histogram needs no legend of its own.
void paintHistogram(cairo_t* cr, const BandGraph& g, const Histogram& h, std::size_t index,
                    const PlotArea& a) {
    drawAxes(cr, a,
             {"medals at the day's end, bars of " + tickLabel(h.width), "machines", false, 5, 4});
    cairo_save(cr);
    clipTo(cr, a);
    setColour(cr, palette::kBars);
    const auto& counts = h.counts[index];
    for (std::size_t bin = 0; bin < counts.size(); ++bin) {
        const double x0 = a.x.at(h.low + h.width * static_cast<double>(bin));
        const double x1 = a.x.at(h.low + h.width * static_cast<double>(bin + 1));
        const double top = a.y.at(static_cast<double>(counts[bin]));
        cairo_rectangle(cr, x0 + 0.5, top, std::max(0.5, x1 - x0 - 1.0), a.y.at(0.0) - top);
    }
    cairo_fill(cr);
    if (g.overlay) {
        const double x = a.x.at(static_cast<double>(g.overlay->medals.back()));
        setColour(cr, palette::kOverlay);
        cairo_set_line_width(cr, 2.0);
        cairo_move_to(cr, x, a.top);
        cairo_line_to(cr, x, a.bottom);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

Histogram histogramOf(const std::vector<BandPanel>& panels, int binsWanted) {
    Histogram h;
    double low = 0.0, high = 0.0;
    bool any = false;
    for (const BandPanel& p : panels) {
        for (long long v : p.dayResults) {
            low = any ? std::min(low, static_cast<double>(v)) : static_cast<double>(v);
            high = any ? std::max(high, static_cast<double>(v)) : static_cast<double>(v);
            any = true;
        }
    }
    h.width = niceStep(low, high + 1.0, binsWanted);
    h.low = std::floor(low / h.width) * h.width;
    const auto bins = static_cast<std::size_t>(std::floor((high - h.low) / h.width)) + 1;
    for (const BandPanel& p : panels) {
        std::vector<long long> counts(bins, 0);
        for (long long v : p.dayResults)
            ++counts[static_cast<std::size_t>(
                std::floor((static_cast<double>(v) - h.low) / h.width))];
        h.counts.push_back(std::move(counts));
    }
    return h;
}

PageSize bandPage(std::size_t panels) {
    const std::size_t columns = columnsFor(panels);
    const std::size_t rows = std::max<std::size_t>(1, (panels + columns - 1) / columns);
    return {panelWidth(panels) * static_cast<double>(columns) + 20.0,
            kPageTitle + kPanelHeight * static_cast<double>(rows) + 10.0};
}

PanelLayout bandLayout(const BandGraph& g, const Histogram& h, std::size_t index) {
    const std::size_t columns = columnsFor(g.panels.size());
    const double width = panelWidth(g.panels.size());
    const double left = 10.0 + width * static_cast<double>(index % columns);
    const double top = kPageTitle + kPanelHeight * static_cast<double>(index / columns);
    double medalsLow = 0.0, medalsHigh = 0.0;
    bandRange(g, medalsLow, medalsHigh);
    const double gamesLow = 0.0, gamesHigh = lastGame(g);
    PanelLayout layout;
    const double bandTop = top + kPanelTitle;
    layout.bands = plotAreaIn(left, bandTop, left + width, bandTop + kBandHeight, gamesLow,
                              gamesHigh, medalsLow, medalsHigh);
    const double bins = h.counts.empty() ? 1.0 : static_cast<double>(h.counts.front().size());
    double barsLow = 0.0, barsHigh = static_cast<double>(tallestBar(h)) * 1.1;
    widenToTicks(barsLow, barsHigh, 4);
    const double histogramTop = bandTop + kBandHeight + 6.0;
    layout.histogram =
        plotAreaIn(left, histogramTop, left + width, histogramTop + kHistogramHeight - 6.0, h.low,
                   h.low + h.width * bins, 0.0, barsHigh);
    return layout;
}

void paintBandGraph(cairo_t* cr, const BandGraph& g) {
    setColour(cr, {1.0, 1.0, 1.0});
    cairo_paint(cr);
    TextStyle title;
    title.size = 18.0;
    title.bold = true;
    drawText(cr, 24, 14, g.title, title);
    TextStyle sub;
    sub.size = 13.0;
    drawText(cr, 24, 40, g.subtitle, sub);
    const Histogram h = histogramOf(g.panels, 30);
    TextStyle panelTitle;
    panelTitle.size = 15.0;
    panelTitle.bold = true;
    panelTitle.alignX = 0.5;
    for (std::size_t i = 0; i < g.panels.size(); ++i) {
        const PanelLayout layout = bandLayout(g, h, i);
        drawText(cr, (layout.bands.left + layout.bands.right) / 2, layout.bands.top - 26,
                 g.panels[i].title, panelTitle);
        paintBands(cr, g, g.panels[i], layout.bands, i == 0);
        paintHistogram(cr, g, h, i, layout.histogram);
    }
}

std::string writeBandGraph(const BandGraph& g, OutputFile& file) {
    return writeGraph(file, bandPage(g.panels.size()), [&](cairo_t* cr) { paintBandGraph(cr, g); });
}

}  // namespace velmo::graphs
