// From the simulator's courses to the graph's panels.
#include "commands/simulate_graph.h"

#include <algorithm>
#include <cstdio>

#include "graphs/slump_graph.h"
#include "sim/percentiles.h"

namespace velmo {
namespace {

// The number of steps a day is divided into at most, however long it is. It bounds both the memory
// for each machine and the points drawn in a panel.
constexpr long long kCoursePoints = 200;
// What the graph's data may take: every machine's course is kept until the end of the run.
constexpr double kGraphBudgetBytes = 1024.0 * 1024 * 1024;
// A machine's course beside its points: the vector, the allocator's header, its day's result in
// the panel and its medals at one point while the bands are worked out.
constexpr double kMachineBytes = 64;

// A course grows by push_back, so it holds a power of two of points.
double heldPoints(long long points) {
    // Doubles from 1 until the points fit, so 201 points count as 256 held. Counting the capacity
    // and not the size keeps the estimate from falling short of what the vectors take.
    double held = 1;
    while (held < static_cast<double>(points)) held *= 2;
    return held;
}

std::string bytesText(double bytes) {
    char text[32];
    if (bytes >= 1024.0 * 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f GiB", bytes / (1024.0 * 1024 * 1024));
    else
        std::snprintf(text, sizeof text, "%.0f MiB", bytes / (1024.0 * 1024));
    return text;
}

// Words the counts for the subtitle, with the singular for exactly one machine.
std::string machinesOfGames(long long machines, long long games) {
    return graphs::tickLabel(static_cast<double>(machines)) +
           (machines == 1 ? " machine of " : " machines of ") +
           graphs::tickLabel(static_cast<double>(games)) + " games";
}

}  // namespace

long long courseStep(long long games) {
    // Rounds the division up, so a day never has more than 200 steps: 8000 games give 40, 8001
    // give 41. The lower limit of 1 keeps graphDataBytes from dividing by zero and the loop in
    // bandPanelOf moving.
    return std::max(1LL, (games + kCoursePoints - 1) / kCoursePoints);
}

// Estimates the memory before the run. For 8000 games there are 200 steps and one more point, held
// as 256; at 8 bytes each plus 64 that makes 2112 bytes a machine. Machines are added up cell by
// cell, because cells may differ in number.
double graphDataBytes(const sim::SimulationPlan& plan, long long games) {
    const long long points = (games + courseStep(games) - 1) / courseStep(games) + 1;
    const double perMachine = heldPoints(points) * sizeof(long long) + kMachineBytes;
    double machines = 0;
    for (std::size_t c = 0; c < plan.cells.size(); ++c)
        machines += static_cast<double>(plan.machinesOf(c));
    return machines * perMachine;
}

std::string graphBudgetProblem(const sim::SimulationPlan& plan, long long games) {
    const double bytes = graphDataBytes(plan, games);
    if (bytes <= kGraphBudgetBytes) return "";
    // Works back to the bytes of one machine, with a divisor of at least 1 for an empty plan. Six
    // settings of 86400 machines at 2112 bytes exceed the budget, and the message then suggests
    // 84733 machines a setting.
    const double perMachine = bytes / std::max<double>(1.0, static_cast<double>(plan.cells.size()) *
                                                                static_cast<double>(plan.machines));
    const auto most = static_cast<long long>(kGraphBudgetBytes / perMachine /
                                             std::max<std::size_t>(1, plan.cells.size()));
    return "--graph keeps every machine's day until the end, " + bytesText(bytes) +
           " for these machines, more than its budget of " + bytesText(kGraphBudgetBytes) +
           ": draw at most " + std::to_string(most) +
           " machines a setting, or run the table without --graph";
}

graphs::BandPanel bandPanelOf(const sim::CellResult& cell, long long games, long long step) {
    graphs::BandPanel panel;
    panel.title = "setting " + std::to_string(cell.cell.setting);
    // Without any bet there is no ratio to divide, and the title stays at the setting. A bet of
    // 24000 with 23400 paid adds "payout 97.5%".
    if (cell.totals.bet > 0) {
        char ratio[32];
        std::snprintf(
            ratio, sizeof ratio, ": payout %.1f%%",
            100.0 * static_cast<double>(cell.totals.paid) / static_cast<double>(cell.totals.bet));
        panel.title += ratio;
    }
    panel.games.push_back(0);
    // The last point is added separately, so the axis ends exactly at the day's end even when the
    // step does not divide it: with 8001 games and step 41 it goes from 7995 to 8001.
    for (long long g = step; g < games; g += step) panel.games.push_back(g);
    panel.games.push_back(games);
    // Each day starts level, so each band gets a 0 for game 0. The bands must stay as long as
    // panel.games, one value per point.
    for (auto& band : panel.bands) band.push_back(0);
    for (std::size_t point = 1; point < panel.games.size(); ++point) {
        std::vector<long long> medals;
        // A course has no entry for game 0, so point 1 on the axis is entry 0. A course too short
        // for this point is left out instead of being read past its end.
        for (const auto& course : cell.courseByMachine)
            if (point - 1 < course.size()) medals.push_back(course[point - 1]);
        const auto percentiles = sim::fivePercentiles(std::move(medals));
        for (std::size_t b = 0; b < panel.bands.size(); ++b)
            panel.bands[b].push_back(percentiles[b]);
    }
    // A day's result is the last entry of its course, so the histogram and the right edge of the
    // bands rest on the same values.
    for (const auto& course : cell.courseByMachine)
        if (!course.empty()) panel.dayResults.push_back(course.back());
    return panel;
}

std::string bandGraphSubtitle(const SimulationGraph& graph) {
    return machinesOfGames(graph.machines, graph.games) + " per setting, " +
           sim::playerDescription(graph.player) + "; every panel on the same scale";
}

// Expects graph.file to have been opened by prepareGraph before the run. The empty string means
// success; any other text is the reason, which runTable prints.
std::string writeSimulationGraph(const SimulationGraph& graph,
                                 const sim::SimulationResult& result) {
    graphs::BandGraph band;
    // The first cell speaks for all, since checkViews lets a graph through only with one machine
    // type. Without cells the type is 0, which avoids reading the front of an empty list.
    const int type = result.cells.empty() ? 0 : result.cells.front().cell.machineType;
    band.title = "Machine " + graphs::machineTypeTitle(type) + ": the spread of a day";
    band.subtitle = bandGraphSubtitle(graph);
    const long long step = courseStep(graph.games);
    for (const sim::CellResult& cell : result.cells)
        band.panels.push_back(bandPanelOf(cell, graph.games, step));
    band.overlay = graph.overlay;
    // The label is made only with an overlay present, and it reads the last medal value, so a
    // loaded course needs at least one point.
    if (band.overlay) {
        band.overlayLabel =
            "a player's day: " + graphs::tickLabel(static_cast<double>(band.overlay->lastGame())) +
            " games, " + graphs::tickLabel(static_cast<double>(band.overlay->medals.back()), true);
    }
    return graphs::writeBandGraph(band, *graph.file);
}

}  // namespace velmo
