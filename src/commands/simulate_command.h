// `velmorantix simulate`: the payout-ratio table of every machine type and setting, worked out
// by many simulated machines on every core.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cluster/run_parts.h"
#include "sim/simulation_run.h"

namespace velmo {

struct SimulateOptions {
    bool help = false;
    std::vector<int> machineTypes{1, 2, 3};
    std::vector<int> settings{1, 2, 3, 4, 5, 6};
    long long machines = 1000;
    long long games = 8000;
    int seed = 0;     // machine i of a cell is switched on at this + i seconds after midnight
    int threads = 0;  // 0: one per core
    bool json = false;
    std::string trace;
    bool checkInvariants = false;

    // The whole population, the player, and a part of the run for a job array.
    bool everyDistinctMachine = false;  // --machines all
    sim::Player player = sim::Player::demo;
    bool everyPlayer = false;  // --player all: the four players side by side
    std::optional<cluster::PartNumber> shard;

    // How the figures are shown, and the band graph of one machine type's cells.
    bool wide = false;    // every figure in one wide row per cell
    bool csv = false;     // every figure and the swings, for a spreadsheet
    std::string graph;    // a .png, .svg or .pdf file
    std::string overlay;  // a player's trace drawn over the graph's bands

    // Every machine's day, and every bonus, as rows for pandas or R (.csv or .jsonl).
    std::string days;
    std::string bonuses;
};

struct ParsedSimulate {
    SimulateOptions options;
    std::string error;  // empty when the arguments are good
};

// The arguments after "simulate".
ParsedSimulate parseSimulateArguments(const std::vector<std::string>& arguments);

// The text simulate --help prints, and the man page's section on simulate; both are made from
// the option table the arguments are parsed with.
std::string simulateUsageText();
std::string simulateManSection();

// The line a soak run prints for a field out of range: the machine, its cell, the game and the
// field with its value.
std::string describeBreach(const sim::MachineBreach& breach);

// The table (or JSON) of a whole run on `out`; the breaches on `err` with status 1 instead.
int writeSimulationResult(const SimulateOptions& o, const sim::SimulationResult& result,
                          std::ostream& out, std::ostream& err);

// Plays the run the arguments ask for and hands every machine's day to `sink`, in machine
// order, without a table: for the Python module. "" when done, else what is wrong with the
// arguments or the field out of range a soak run found.
[[nodiscard]] std::string playDays(const std::vector<std::string>& arguments, sim::DaySink& sink);

// Runs the command: the table (or JSON or CSV) on `out`, progress and timing on `err`, and the
// graph when asked. Exit status 0, 1 when --check-invariants found a field out of range, 2 for
// bad arguments, an unreadable overlay or an unwritable trace or graph.
int runSimulateCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err);

}  // namespace velmo
