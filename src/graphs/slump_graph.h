// The slump graph: the medals a player gained or lost over the games of a day, with every big
// and regular bonus marked where it came.
#pragma once

#include <cairo.h>

#include <string>

#include "graphs/chart_frame.h"
#include "graphs/day_course.h"
#include "graphs/graph_file.h"

namespace velmo::graphs {

inline constexpr PageSize kSlumpPage{1000.0, 560.0};

// Where the plot lies on a page of that size and how games and medals map into it.
PlotArea slumpLayout(const DayCourse& course, PageSize page);

// The whole page: title, axes, the course, the bonus marks and the legend.
void paintSlumpGraph(cairo_t* cr, const DayCourse& course, PageSize page);

// Writes the graph to a .png, .svg or .pdf file; the empty string, or why it failed.
[[nodiscard]] std::string writeSlumpGraph(const DayCourse& course, const std::string& path);

// "type 3 (normal program)".
std::string machineTypeTitle(int machineType);

}  // namespace velmo::graphs
