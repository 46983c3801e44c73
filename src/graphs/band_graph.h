// The band graph of a cell: how the medals of many machines spread over the day (the 5, 25,
// 50, 75 and 95% percentiles at every point), a player's own day over it, and the histogram of
// the machines' results at the day's end. One panel per setting, side by side on one scale.
#pragma once

#include <cairo.h>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "graphs/chart_frame.h"
#include "graphs/day_course.h"
#include "graphs/graph_file.h"

namespace velmo::graphs {

struct BandPanel {
    std::string title;             // "setting 6"
    std::vector<long long> games;  // the points of the day, from 0
    // The 5, 25, 50, 75 and 95% percentiles of the machines' medals at each point.
    std::array<std::vector<long long>, 5> bands;
    std::vector<long long> dayResults;  // every machine's medals at the day's end
};

struct BandGraph {
    std::string title;
    std::string subtitle;
    std::vector<BandPanel> panels;
    std::optional<DayCourse> overlay;  // a player's day, drawn over every panel
    std::string overlayLabel;
};

// Bars of equal width over the machines' results of every panel, on round bin edges.
struct Histogram {
    double low = 0.0;
    double width = 1.0;
    std::vector<std::vector<long long>> counts;  // per panel, per bin
};
Histogram histogramOf(const std::vector<BandPanel>& panels, int binsWanted);

// The page for that many panels: up to three side by side, further ones on rows below.
PageSize bandPage(std::size_t panels);

// The band plot and the histogram plot of panel `index`.
struct PanelLayout {
    PlotArea bands;
    PlotArea histogram;
};
PanelLayout bandLayout(const BandGraph& graph, const Histogram& histogram, std::size_t index);

void paintBandGraph(cairo_t* cr, const BandGraph& graph);
[[nodiscard]] std::string writeBandGraph(const BandGraph& graph, OutputFile& file);

}  // namespace velmo::graphs
