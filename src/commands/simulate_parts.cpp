// The population of --machines all, the share of a shard or an MPI rank, and the merge.
#include "commands/simulate_parts.h"

#include <unistd.h>

#include <charconv>
#include <sstream>
#include <thread>

#include "platform/bounded_input.h"
#include "platform/shown_text.h"
#include "sim/distinct_machines.h"

namespace velmo {
namespace {

// Splits a simulation run among processes and puts the pieces together again. RunShare takes the
// plan of the whole run and keeps beside it the share this process plays; error() is to be looked
// at before plan() is played, and finish() takes the result afterwards. A shard's file and an MPI
// rank's message are the same text from cluster::writePart, so both come back through addPart and
// cluster::mergeParts. The table's options are rebuilt from the plan, which lets runMergeCommand
// print it from nothing but part files and an output format.
constexpr int kMostParts = 100'000;
// A part's longest line is a cell's pays, about eight bytes a machine: this holds a part of 30
// million machines in one cell, and keeps a damaged file from being held whole in memory.
constexpr std::size_t kPartLineBytes = 256u << 20;

// Takes the whole text as one decimal number or nothing. from_chars reports empty text and a value
// beyond int through ec, and it stops at the first foreign character, so the comparison with the
// end refuses "3x". A minus sign is read, which leaves the range to parsePartNumber.
std::optional<int> partNumberPart(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The options the table is written with, from the plan of a whole run.
SimulateOptions tableOptions(SimulateOptions o, const sim::SimulationPlan& plan) {
    o.games = plan.games;
    o.seed = plan.firstSecond;
    o.player = plan.player;
    o.checkInvariants = plan.checkInvariants;
    // A filled cellSeconds is what --machines all leaves in a plan (see addPopulation), so the
    // choice can be read back from a merged plan too.
    o.everyDistinctMachine = !plan.cellSeconds.empty();
    // The first cell's count speaks for the table; a plan without cells gives 0 instead of asking
    // for a cell that is not there.
    o.machines = plan.cells.empty() ? 0 : plan.machinesOf(0);
    return o;
}

// One part's figures, a rank's or a file's, read from `in` and added to `parts`; false, said
// on `err`, when they cannot be read. A file's reading that stopped at a bound is said first.
bool addPart(std::istream& in, const std::string& name, std::vector<cluster::RunPart>& parts,
             std::ostream& err, const BoundedInput* file = nullptr) {
    cluster::ReadParts read = cluster::readPart(in, name);
    // Input cut at a bound can look like a damaged part to readPart, so this test must come before
    // read.error, or the message would name the wrong cause.
    if (file && !file->failure().empty()) {
        err << "velmorantix: cannot read the part " << name << ": " << file->failure() << "\n";
        return false;
    }
    if (!read.error.empty()) {
        err << "velmorantix: " << read.error << "\n";
        return false;
    }
    parts.push_back(std::move(read.parts.front()));
    return true;
}

}  // namespace

// Splits at the first slash, so "2/3/4" fails because "3/4" is no number. N needs no lower bound
// of its own, since K >= 1 and K <= N already give it: "1/1" is valid, "0/4" and "5/4" are not.
std::optional<cluster::PartNumber> parsePartNumber(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const auto k = partNumberPart(std::string_view(text).substr(0, slash));
    const auto n = partNumberPart(std::string_view(text).substr(slash + 1));
    if (!k || !n || *k < 1 || *k > *n || *n > kMostParts) return std::nullopt;
    return cluster::PartNumber{*k, *n};
}

// Appends one list of switch-on seconds per cell in the order of plan.cells, so lists and cells
// match by index. It has to run before a RunShare is made, because that copies the plan.
void addPopulation(sim::SimulationPlan& plan, const SimulateOptions& o) {
    plan.player = o.player;
    if (!o.everyDistinctMachine) return;
    for (const sim::Cell& cell : plan.cells)
        plan.cellSeconds.push_back(sim::distinctSwitchOnSeconds(cell.machineType, o.seed));
}

long long distinctMachines(int machineType) {
    if (machineType != 2) return 1000;
    // The list is built at the first call for type 2 and only its size is kept, for the life of
    // the process.
    static const long long type2 =
        static_cast<long long>(sim::distinctSwitchOnSeconds(2, 0).size());
    return type2;
}

void warnOfRepeatedMachines(const SimulateOptions& o, std::ostream& err) {
    if (o.player != sim::Player::demo || o.everyDistinctMachine) return;
    // Types 1 and 3 have 1000 distinct machines and type 2 more, so up to 1000 machines a cell
    // repeat none: type 2's count, 18000 start-ups before the first game, is not needed then.
    if (o.machines <= distinctMachines(1)) return;
    // Each type is judged by itself, and the run goes on after a warning: with --machines 2000,
    // type 1 is warned about for its 1000, while type 2 has more than 2000 and is passed over.
    for (int type : o.machineTypes) {
        const long long distinct = distinctMachines(type);
        if (o.machines <= distinct) continue;
        err << "velmorantix: warning: type " << type << " has " << distinct
            << " distinct machines in the demonstration (a machine plays as the one switched on "
            << (type == 2 ? "18000" : "1000") << " seconds earlier), so --machines " << o.machines
            << " plays some twice and narrows the interval without knowing more; --machines all "
               "plays each once\n";
    }
}

// share_ starts as a copy of the whole plan and is cut only at the end, once no conflict was
// found; an early return leaves its message in error_ and the share uncut. whole_ stays as given,
// because finish() writes a part together with the plan it was cut from.
RunShare::RunShare(const SimulateOptions& o, const sim::SimulationPlan& whole)
    : options_(tableOptions(o, whole)), whole_(whole), share_(whole) {
    // Without MPI every process the launcher started would play and write the whole run.
    if (!cluster::builtWithMpi() && cluster::startedByMpiLauncher() &&
        cluster::launchedProcesses() > 1) {
        // Made on this path too, since showsProgress(), reportsSpeed() and the others use world_
        // without a null check.
        world_ = std::make_unique<cluster::MpiWorld>();
        error_ =
            "velmorantix runs in one process, so its processes under mpirun cannot share the "
            "run: run velmorantix-mpi under mpirun, run it once, or cut it with --shard K/N";
        return;
    }
    world_ = std::make_unique<cluster::MpiWorld>();
    if (o.shard && world_->size() > 1) {
        error_ = "--shard and mpirun both cut the run into parts: use one of them";
        return;
    }
    if (world_->size() > 1 && !o.graph.empty()) {
        error_ =
            "--graph draws every machine's day, which the ranks do not send: run it "
            "without mpirun";
        return;
    }
    if (o.shard) part_ = *o.shard;
    if (world_->size() > 1) {
        // Ranks count from 0 and parts from 1: rank 0 of 4 plays part 1 of 4. For the threads
        // below, 16 among 4 ranks gives 4 each, and 2 among 4 would give 0, so the maximum keeps
        // 1. A count given in o.threads is left as it is for every rank.
        part_ = {world_->rank() + 1, world_->size()};
        // The ranks on one host share its cores.
        if (o.threads == 0)
            share_.threads = std::max(1, share_.threads / world_->ranksOnThisHost());
    }
    // A shard is cut even as 1/1, where n alone would not ask for it; a plain run keeps the whole
    // plan.
    if (part_.n > 1 || o.shard) share_ = cluster::planOfPart(share_, part_);
}

// With several ranks not even rank 0 shows progress: it plays only its own part.
bool RunShare::showsProgress() const {
    return world_->size() == 1;
}

std::string RunShare::ranksText() const {
    if (world_->size() == 1) return "";
    return " in each of " + std::to_string(world_->size()) + " MPI ranks";
}

// Status 1 tells of breaches in a shard, 2 of ranks' parts that could not be read or merged. A run
// in one process without --shard goes straight to the table.
int RunShare::finish(sim::SimulationResult& result, std::ostream& out, std::ostream& err) {
    if (options_.shard) {
        cluster::writePart(out, whole_, part_, result);
        for (const sim::MachineBreach& breach : result.breaches)
            err << describeBreach(breach) << "\n";
        return result.breaches.empty() ? 0 : 1;
    }
    if (world_->size() > 1) {
        std::ostringstream mine;
        cluster::writePart(mine, whole_, part_, result);
        // Every rank must reach this call, so nothing in this branch returns before it. Afterwards
        // the ranks other than 0 end with 0 and leave the run's status to rank 0.
        const std::vector<std::string> texts = world_->gatherOnFirst(mine.str());
        if (world_->rank() != 0) return 0;
        std::vector<cluster::RunPart> parts;
        for (std::size_t r = 0; r < texts.size(); ++r) {
            std::istringstream in(texts[r]);
            if (!addPart(in, "rank " + std::to_string(r), parts, err)) return 2;
        }
        cluster::MergedRun merged = cluster::mergeParts(std::move(parts));
        if (!merged.error.empty()) {
            err << "velmorantix: " << merged.error << "\n";
            return 2;
        }
        // Until here the caller's result held rank 0's part alone.
        result = std::move(merged.result);
    }
    return writeSimulationResult(options_, result, out, err);
}

bool RunShare::opensDayFiles(DayFiles& files, std::ostream& err) {
    if (world_->size() == 1) return files.open(err);
    // A rank whose files failed still goes on to everyRank with its answer: returning early would
    // leave the other ranks waiting there.
    const bool mine = world_->rank() == 0 ? files.open(err) : files.openSpools(err);
    return world_->everyRank(mine);
}

bool RunShare::closesDayFiles(DayFiles& files, std::ostream& err) {
    if (world_->size() == 1) return files.close(err);
    // The spools are sent before this rank gives its answer, and rank 0 receives them before
    // giving its own, so both sides come to the common call in the same order.
    if (world_->rank() != 0) return world_->everyRank(files.sendSpools(*world_));
    files.receiveSpools(*world_);
    // Rank 0 has no sending to report and answers true, so a false result comes from another rank.
    // Rows are then missing, and the files are discarded instead of closed.
    if (!world_->everyRank(true)) {
        err << "velmorantix: a rank could not keep the rows of its machines' days\n";
        files.discard();
        return false;
    }
    return files.close(err);
}

int runMergeCommand(const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    // Only the output flags are set here; games, seed, player and population come from the merged
    // plan at the end.
    SimulateOptions o;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        // The chained choice yields the field itself, not a copy, so the assignment sets that
        // flag.
        if (argument == "--json" || argument == "--wide" || argument == "--csv") {
            (argument == "--json" ? o.json : argument == "--wide" ? o.wide : o.csv) = true;
        } else if (argument == "--help" || argument == "-h") {
            out << "Usage: velmorantix simulate merge [--json|--wide|--csv] FILES...\n\n"
                   "The table of a run from the files of all its parts, each made by\n"
                   "velmorantix simulate --shard K/N with the same other options: the same\n"
                   "bytes as the run in one process. The parts may be given in any order.\n";
            return 0;
        } else if (argument.starts_with("-") && argument != "-") {
            err << "velmorantix: simulate merge: unknown option '" << shownText(argument)
                << "'\nTry 'velmorantix simulate merge --help'.\n";
            return 2;
        } else {
            // A lone "-" lands here too, kept as a name and not refused as an option.
            files.push_back(argument);
        }
    }
    if (files.empty()) {
        err << "velmorantix: simulate merge needs the files of the parts\n";
        return 2;
    }
    std::vector<cluster::RunPart> parts;
    // All parts are read before the merge, and the first that fails ends the command, so no table
    // comes from fewer files than were named.
    for (const std::string& name : files) {
        BoundedInput file(name, {kPartLineBytes, 0});
        if (!file.openError().empty()) {
            err << "velmorantix: cannot read the part " << shownText(name) << ": "
                << file.openError() << "\n";
            return 2;
        }
        if (!addPart(file.stream(), shownText(name), parts, err, &file)) return 2;
    }
    cluster::MergedRun merged = cluster::mergeParts(std::move(parts));
    if (!merged.error.empty()) {
        err << "velmorantix: simulate merge: " << merged.error << "\n";
        return 2;
    }
    return writeSimulationResult(tableOptions(o, merged.plan), merged.result, out, err);
}

}  // namespace velmo
