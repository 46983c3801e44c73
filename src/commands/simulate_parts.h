// Simulate's population and parts: every distinct machine of a cell (--machines all), the
// part of the run one process plays (--shard K/N, or its rank under mpirun) and the merge of
// the parts' files into the whole run's table.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cluster/mpi_world.h"
#include "cluster/run_parts.h"
#include "commands/day_files.h"
#include "commands/simulate_command.h"

namespace velmo {

// "K/N" with 1 <= K <= N <= 100000.
std::optional<cluster::PartNumber> parsePartNumber(const std::string& text);

// With --machines all, each cell's distinct machines in place of the plan's count.
void addPopulation(sim::SimulationPlan& plan, const SimulateOptions& o);

// The distinct machines of a cell under the demonstration (1000, or 16,855 for type 2).
long long distinctMachines(int machineType);

// Under the demonstration, more machines than a cell has distinct ones repeat machines: said
// on `err`, since the interval then narrows without the figures knowing more.
void warnOfRepeatedMachines(const SimulateOptions& o, std::ostream& err);

// The part of a run this process plays: the whole run, a shard, or its rank's part under MPI.
class RunShare {
public:
    RunShare(const SimulateOptions& o, const sim::SimulationPlan& whole);

    const std::string& error() const { return error_; }
    const sim::SimulationPlan& plan() const { return share_; }
    bool showsProgress() const;
    // Only the process that writes the table tells its speed.
    bool reportsSpeed() const { return !options_.shard && world_->rank() == 0; }
    std::string ranksText() const;

    // After the run: a shard writes its part's file; under MPI rank 0 gathers every rank's part
    // into `result` and writes the table, the others write nothing; else the table. The exit
    // status.
    int finish(sim::SimulationResult& result, std::ostream& out, std::ostream& err);

    // The rows of --days and --bonuses: each process writes its own part's files, but under MPI
    // rank 0 writes the whole run's and the other ranks send it theirs. Before the run, false
    // (on every rank) when a file cannot be written; after it, false when the rows were not
    // all written.
    bool opensDayFiles(DayFiles& files, std::ostream& err);
    bool closesDayFiles(DayFiles& files, std::ostream& err);

private:
    SimulateOptions options_;
    sim::SimulationPlan whole_;
    sim::SimulationPlan share_;
    cluster::PartNumber part_;
    std::unique_ptr<cluster::MpiWorld> world_;
    std::string error_;
};

// `velmorantix simulate merge [--json] FILES...`: the table of the whole run from its parts.
int runMergeCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);

}  // namespace velmo
