// A whole simulation: every machine of every cell, shared out to worker threads machine by
// machine, so the results are the same whatever the number of threads.
#pragma once

#include <functional>
#include <vector>

#include "sim/cell_totals.h"
#include "sim/invariants.h"

namespace velmo::sim {

struct Cell {
    int machineType = 3;
    int setting = 1;
};

struct SimulationPlan {
    std::vector<Cell> cells;
    long long machines = 1000;  // per cell, 1..86400
    long long games = 8000;     // per machine
    int firstSecond = 0;        // machine i of every cell is switched on at this + i seconds
    int threads = 1;
    bool checkInvariants = false;
    // For the band graph: every machine's medals gained or lost after every `courseEvery`
    // games and after its last; 0 keeps no course.
    long long courseEvery = 0;
};

struct MachineBreach {
    Cell cell;
    long long machine = 0;  // 0-based within its cell
    long long game = 0;
    InvariantBreach breach;
};

struct CellResult {
    Cell cell;
    CellTotals totals;
    std::vector<long long> paidByMachine;  // in machine order: the spread of the ratio
    std::vector<std::vector<long long>> courseByMachine;  // in machine order, when planned
};

struct SimulationResult {
    std::vector<CellResult> cells;        // in the plan's order
    std::vector<MachineBreach> breaches;  // in cell and machine order
};

// Called on the calling thread a few times a second while the machines play.
using ProgressReport = std::function<void(long long gamesDone, long long gamesPlanned)>;

SimulationResult runSimulation(const SimulationPlan& plan, const ProgressReport& progress = {});

}  // namespace velmo::sim
