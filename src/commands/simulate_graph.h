// The band graph `simulate --graph` draws: the day's course of every machine of the cells of
// one machine type, turned into percentile bands and a histogram of the day's results.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "graphs/band_graph.h"
#include "sim/simulation_run.h"

namespace velmo {

// Games between the points of a machine's course: about 200 points over the day.
long long courseStep(long long games);

// The bytes the machines' courses of a run with --graph take until the graph is drawn.
double graphDataBytes(const sim::SimulationPlan& plan, long long games);
// "" when they stay within the graph's budget (1 GiB); else the figure and what to do.
[[nodiscard]] std::string graphBudgetProblem(const sim::SimulationPlan& plan, long long games);

// The bands of one cell: at game 0 and at every point its machines recorded.
graphs::BandPanel bandPanelOf(const sim::CellResult& cell, long long games, long long step);

struct SimulationGraph {
    std::string path;
    std::optional<graphs::DayCourse> overlay;  // a player's day, read before the run
    long long machines = 0;
    long long games = 0;
    sim::Player player = sim::Player::demo;  // named in the subtitle
    // The picture's file, made ready before the run (graphs::openGraph).
    std::shared_ptr<OutputFile> file = std::make_shared<OutputFile>();
};

// "1,000 machines of 8,000 games per setting, " the player "; every panel on the same scale".
std::string bandGraphSubtitle(const SimulationGraph& graph);

// Draws the graph of every cell of `result` into its file; the empty string, or why it failed.
[[nodiscard]] std::string writeSimulationGraph(const SimulationGraph& graph, const sim::SimulationResult& result);

}  // namespace velmo
