// A whole simulation: every machine of every cell, shared out to worker threads machine by
// machine, so the results are the same whatever the number of threads.
#pragma once

#include <functional>
#include <vector>

#include "sim/cell_totals.h"
#include "sim/invariants.h"
#include "sim/machine_day.h"
#include "sim/player.h"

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

    // Each cell's own machines by their switch-on seconds, in the order of `cells`, in place of
    // `machines` from `firstSecond` on: every distinct machine of each cell once.
    std::vector<std::vector<int>> cellSeconds;
    Player player = Player::demo;
    // The part of the run played here, by the machines' places counted over all cells in order:
    // [firstMachine, endMachine); endMachine -1 for the end. A shard or an MPI rank plays one part.
    long long firstMachine = 0;
    long long endMachine = -1;
    // Every machine's day, handed over in the order of the machines' places; none when null.
    DaySink* days = nullptr;

    long long machinesOf(std::size_t cell) const {
        return cellSeconds.empty() ? machines : static_cast<long long>(cellSeconds[cell].size());
    }
    long long machinesPlanned() const;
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
    // In machine order: the spread of the ratio. A part of a run fills only its own machines.
    std::vector<long long> paidByMachine;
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
