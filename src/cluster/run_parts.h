// A simulation cut into parts that separate processes play: the part each one plays, the file
// a part's figures are written to, and the merge of every part into the whole run's figures.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "sim/simulation_run.h"

namespace velmo::cluster {

struct PartNumber {
    int k = 1;  // 1..n
    int n = 1;
};

// Part k of n: an equal share of the plan's machines, counted over all cells in order, so that
// the n parts together play every machine once. The plan's range is set to it.
sim::SimulationPlan planOfPart(const sim::SimulationPlan& plan, PartNumber part);

// The figures of one part: the plan it belongs to (all but its threads), the part's number,
// the cells' totals, the paid medals of the part's own machines and its breaches. Whole
// numbers only, as text.
void writePart(std::ostream& out, const sim::SimulationPlan& plan, PartNumber part,
               const sim::SimulationResult& result);

struct RunPart {
    sim::SimulationPlan plan;
    PartNumber part;
    sim::SimulationResult result;
};

struct ReadParts {
    std::vector<RunPart> parts;
    std::string error;  // empty when every file was read
};

// `name` only names the file in the error.
ReadParts readPart(std::istream& in, const std::string& name);

struct MergedRun {
    sim::SimulationPlan plan;
    sim::SimulationResult result;
    std::string error;  // empty when the parts make one whole run
};

// The whole run from all its parts, in any order: the same figures as the run in one process.
// Parts of different runs, a part twice or a part missing are refused.
MergedRun mergeParts(std::vector<RunPart> parts);

}  // namespace velmo::cluster
