// Parts of a run as text: one line for the plan, one per cell's totals, its machines' paid
// medals and each breach. Merging adds the totals, which are sums and maxima of whole numbers.
#include "cluster/run_parts.h"

#include <algorithm>
#include <sstream>

#include "sim/distinct_machines.h"
#include "sim/machine_setup.h"

namespace velmo::cluster {
namespace {

// readPart compares a file's first line with this whole text, so a file that opens with anything
// else is refused before its plan is looked at.
constexpr const char* kHeader = "velmorantix simulate part 3";
// A run's machines over all its cells, as many as simulate plays: the file is refused beyond.
constexpr long long kMostRunMachines = 100'000'000;
// 9 x 10^13, far above any real figure; 100,000 parts of it still add up within a long long.
constexpr long long kMostFigure = 90'000'000'000'000LL;
// The longest gap between bonuses a part may give: far beyond any day's, and it bounds the
// memory a damaged file can ask for.
constexpr long long kMostGapLengths = 10'000'000;

// The line does two jobs: readPlanLine rebuilds the plan from it, and mergeParts compares it to
// tell whether two parts belong to one run. The machine range planOfPart sets is left out, or no
// two parts would agree.
std::string planLine(const sim::SimulationPlan& plan) {
    std::ostringstream line;
    line << "plan games " << plan.games << " seed " << plan.firstSecond << " player "
         << sim::playerName(plan.player) << " check " << (plan.checkInvariants ? 1 : 0)
         << " machines " << (plan.cellSeconds.empty() ? std::to_string(plan.machines) : "all")
         << " cells " << plan.cells.size();
    for (std::size_t c = 0; c < plan.cells.size(); ++c) {
        // Type 1 at setting 6 with 500 machines gives " 1/6/500". The count could be worked out
        // again from the rest; it is written so that parsePlan can check its own against it.
        line << " " << plan.cells[c].machineType << "/" << plan.cells[c].setting << "/"
             << plan.machinesOf(c);
    }
    return line.str();
}

// Any figure of a part, so that the sums of many parts cannot overflow.
bool plausible(long long value) {
    return value >= -1 && value <= kMostFigure;
}

// Nothing in the line names a figure, so readTotals must take them in exactly this order. The
// lengths of the arrays are not written either: each side goes by the size of its own.
void writeTotals(std::ostream& out, const sim::CellTotals& t) {
    out << t.machines << " " << t.games << " " << t.bet << " " << t.paid << " " << t.bigBonuses
        << " " << t.regularBonuses;
    for (long long count : t.smallWins) out << " " << count;
    out << " " << t.bonusGaps << " " << t.bonusGapGames << " " << t.longestWithoutBonus << " "
        << t.machinesAhead;
    for (long long paid : t.bestStretchPaid) out << " " << paid;
    out << " " << t.paidSquares;
    for (long long w : t.dryWindows) out << " " << w;
    for (long long w : t.windows) out << " " << w;
    // The gaps between bonuses as the lengths that came, each with its count, then the streaks.
    const std::vector<long long>& byLength = t.gaps.byLength();
    // The number of pairs comes first so that readGaps knows where they stop. Two gaps of 5 games
    // and one of 9 give " 2 5 2 9 1": two lengths, then each length with its count.
    out << " "
        << std::count_if(byLength.begin(), byLength.end(), [](long long n) { return n > 0; });
    for (std::size_t g = 0; g < byLength.size(); ++g)
        if (byLength[g] > 0) out << " " << g << " " << byLength[g];
    out << " " << t.gaps.streakChances << " " << t.gaps.streaks;
}

bool readGaps(std::istream& in, sim::BonusGaps& gaps) {
    long long lengths = 0;
    in >> lengths;
    // Checked before the loop, so a damaged number cannot send it round for billions of turns.
    if (!in || lengths < 0 || lengths > kMostGapLengths) return false;
    // `last` starts at 0, so the first length must be at least 1 and each later one greater than
    // the one before.
    for (long long i = 0, last = 0; i < lengths; ++i) {
        long long games = 0, count = 0;
        in >> games >> count;
        // Each length once, in rising order.
        if (!in || games <= last || games > kMostGapLengths || count < 1 || !plausible(count))
            return false;
        gaps.addGaps(games, count);
        last = games;
    }
    in >> gaps.streakChances >> gaps.streaks;
    // A streak is counted out of the chances for one, so more streaks than chances marks a damaged
    // line.
    return in && plausible(gaps.streakChances) && plausible(gaps.streaks) &&
           gaps.streaks <= gaps.streakChances;
}

bool readTotals(std::istream& in, sim::CellTotals& t) {
    in >> t.machines >> t.games >> t.bet >> t.paid >> t.bigBonuses >> t.regularBonuses;
    for (long long& count : t.smallWins) in >> count;
    in >> t.bonusGaps >> t.bonusGapGames >> t.longestWithoutBonus >> t.machinesAhead;
    for (long long& paid : t.bestStretchPaid) in >> paid;
    in >> t.paidSquares;
    for (long long& w : t.dryWindows) in >> w;
    for (long long& w : t.windows) in >> w;
    // A figure that is garbled, absent or too large for a long long puts the stream into a failed
    // state, and every read after it then fails too. One test after the whole row of reads is
    // therefore enough.
    if (!in || !readGaps(in, t.gaps)) return false;
    for (long long value : {t.machines, t.games, t.bet, t.paid, t.bigBonuses, t.regularBonuses,
                            t.bonusGaps, t.bonusGapGames, t.longestWithoutBonus, t.machinesAhead})
        if (!plausible(value)) return false;
    for (long long value : t.smallWins)
        if (!plausible(value)) return false;
    for (long long value : t.bestStretchPaid)
        if (!plausible(value)) return false;
    for (long long value : t.dryWindows)
        if (!plausible(value)) return false;
    for (long long value : t.windows)
        if (!plausible(value)) return false;
    return plausible(t.paidSquares);
}

// The first machine of each cell, counted over all cells.
std::vector<long long> cellStarts(const sim::SimulationPlan& plan) {
    std::vector<long long> starts;
    long long start = 0;
    for (std::size_t c = 0; c < plan.cells.size(); ++c) {
        // Cells of 4, 6 and 5 machines start at 0, 4 and 10.
        starts.push_back(start);
        start += plan.machinesOf(c);
    }
    return starts;
}

// Reads what planLine wrote and stops right after the last cell, leaving "part k n" on the stream
// for readPlanLine. The plan may be half filled when this returns false.
bool parsePlan(std::istringstream& line, sim::SimulationPlan& plan) {
    std::string word, player, machines;
    std::size_t cells = 0;
    int check = 0;
    line >> word >> plan.games >> word >> plan.firstSecond >> word >> player >> word >> check >>
        word >> machines >> word >> cells;
    const auto named = sim::playerNamed(player);
    // 18 is the 3 machine types times the 6 settings that the loop below lets through.
    if (!line || !named || cells == 0 || cells > 18 || plan.games < 1 || plan.firstSecond < 0 ||
        plan.firstSecond >= sim::kSecondsPerDay)
        return false;
    plan.player = *named;
    plan.checkInvariants = check == 1;
    const bool all = machines == "all";
    if (!all) {
        // The word is either a number or "all", so it is read as text first and turned into a
        // number only here.
        std::istringstream count(machines);
        if (!(count >> plan.machines) || plan.machines < 1 || plan.machines > kMostRunMachines)
            return false;
    }
    for (std::size_t c = 0; c < cells; ++c) {
        sim::Cell cell;
        long long count = 0;
        char slash1 = 0, slash2 = 0;
        line >> cell.machineType >> slash1 >> cell.setting >> slash2 >> count;
        if (!line || slash1 != '/' || slash2 != '/' || cell.machineType < 1 ||
            cell.machineType > 3 || cell.setting < 1 || cell.setting > 6)
            return false;
        plan.cells.push_back(cell);
        if (all)
            plan.cellSeconds.push_back(
                sim::distinctSwitchOnSeconds(cell.machineType, plan.firstSecond));
        // The cell, and for "all" its seconds, are in the plan before machinesOf is asked. A count
        // that differs from the one worked out here means the file does not describe the same
        // machines, so it is refused.
        if (count != plan.machinesOf(c)) return false;
    }
    // The limit is for all cells together: 18 cells could each be within it and their sum far
    // beyond. readPlanLine sizes its vectors from these counts, so this also bounds the memory a
    // file can ask for.
    return plan.machinesPlanned() <= kMostRunMachines;
}

// Reads one part from a stream, line by line, and serves for one read only. It keeps references to
// the stream and the name, so both must outlive it.
class PartReader {
public:
    PartReader(std::istream& in, const std::string& name) : in_(in), name_(name) {}

    ReadParts read() {
        ReadParts read;
        RunPart part;
        std::string line;
        if (!std::getline(in_, line) || line != kHeader)
            return fail(read, "is not a part of a run");
        if (!nextLine(line) || !readPlanLine(line, part)) return fail(read, "has no plan line");
        // The loop ends at "end" or when the stream runs out. In the second case `line` is not
        // "end", which is how the test below tells a file cut short from a whole one.
        while (nextLine(line) && line != "end") {
            if (!readEntry(line, part))
                return fail(read, "has a bad line " + std::to_string(lineNo_));
        }
        if (line != "end") return fail(read, "ends before its last line");
        // The part is handed over only here, so after any failure `parts` is empty and no
        // half-read figures reach mergeParts.
        read.parts.push_back(std::move(part));
        return read;
    }

private:
    bool nextLine(std::string& line) {
        ++lineNo_;
        return static_cast<bool>(std::getline(in_, line));
    }

    ReadParts fail(ReadParts& read, const std::string& why) {
        read.error = name_ + " " + why;
        return read;
    }

    bool readPlanLine(const std::string& text, RunPart& part) {
        std::istringstream line(text);
        std::string word;
        line >> word;
        if (word != "plan" || !parsePlan(line, part.plan)) return false;
        if (!(line >> word >> part.part.k >> part.part.n) || word != "part") return false;
        if (part.part.n < 1 || part.part.k < 1 || part.part.k > part.part.n) return false;
        // Made to the plan's size before any entry is read, since readEntry checks cell and
        // machine numbers against these sizes.
        part.result.cells.resize(part.plan.cells.size());
        for (std::size_t c = 0; c < part.plan.cells.size(); ++c) {
            part.result.cells[c].cell = part.plan.cells[c];
            // Room for all the cell's machines, not just this part's. Those other parts played
            // stay 0, so that mergeParts can add the vectors element by element.
            part.result.cells[c].paidByMachine.assign(
                static_cast<std::size_t>(part.plan.machinesOf(c)), 0);
        }
        return true;
    }

    // Takes one line after the plan: its kind, the cell's index in the plan, then figures that
    // depend on the kind. An unknown kind is refused, not passed over.
    bool readEntry(const std::string& text, RunPart& part) {
        std::istringstream line(text);
        std::string kind;
        std::size_t c = 0;
        line >> kind >> c;
        if (!line || c >= part.result.cells.size()) return false;
        sim::CellResult& cell = part.result.cells[c];
        if (kind == "totals") return readTotals(line, cell.totals);
        if (kind == "paid") {
            long long first = 0, count = 0;
            line >> first >> count;
            const auto size = static_cast<long long>(cell.paidByMachine.size());
            if (!line || first < 0 || count < 0 || first + count > size) return false;
            // Only the part's own stretch is in the file: "paid 1 1 5" and five figures fill
            // machines 1 to 5 of cell 1.
            for (long long m = first; m < first + count; ++m) {
                long long& paid = cell.paidByMachine[static_cast<std::size_t>(m)];
                if (!(line >> paid) || !plausible(paid)) return false;
            }
            return true;
        }
        if (kind == "breach") {
            sim::MachineBreach breach;
            // The file gives the cell by its index; the breach itself carries the type and
            // setting.
            breach.cell = cell.cell;
            line >> breach.machine >> breach.game >> breach.breach.field >> breach.breach.value;
            part.result.breaches.push_back(breach);
            return static_cast<bool>(line);
        }
        return false;
    }

    std::istream& in_;
    const std::string& name_;
    int lineNo_ = 1;
};

}  // namespace

sim::SimulationPlan planOfPart(const sim::SimulationPlan& plan, PartNumber part) {
    sim::SimulationPlan share = plan;
    const long long all = plan.machinesPlanned();
    // Multiplying before dividing spreads the remainder, and each part ends where the next begins,
    // so no machine is lost or played twice. 10 machines in 3 parts give 0 to 3, 3 to 6 and 6 to
    // 10, the end not included. With more parts than machines some shares are empty.
    share.firstMachine = all * (part.k - 1) / part.n;
    share.endMachine = all * part.k / part.n;
    return share;
}

void writePart(std::ostream& out, const sim::SimulationPlan& plan, PartNumber part,
               const sim::SimulationResult& result) {
    // `plan` is the whole run's plan, which goes into the file; the share serves only to find the
    // part's own machines.
    const sim::SimulationPlan share = planOfPart(plan, part);
    const std::vector<long long> starts = cellStarts(plan);
    out << kHeader << "\n" << planLine(plan) << " part " << part.k << " " << part.n << "\n";
    for (std::size_t c = 0; c < result.cells.size(); ++c) {
        out << "totals " << c << " ";
        writeTotals(out, result.cells[c].totals);
        // The part's own machines of this cell.
        const long long first = std::clamp(share.firstMachine - starts[c], 0LL, plan.machinesOf(c));
        // Clamping turns the share into machine numbers within the cell. With cells of 4 and 6
        // machines, part 2 of 2 has machines 5 to 10: in cell 0 both ends become 4, so the count
        // is 0, and in cell 1 they become 1 and 6, so the count is 5.
        const long long end = std::clamp(share.endMachine - starts[c], 0LL, plan.machinesOf(c));
        out << "\npaid " << c << " " << first << " " << end - first;
        for (long long m = first; m < end; ++m)
            out << " " << result.cells[c].paidByMachine[static_cast<std::size_t>(m)];
        out << "\n";
    }
    for (const sim::MachineBreach& b : result.breaches) {
        // A breach knows its cell by type and setting, while the file wants the index.
        const auto c = std::find_if(plan.cells.begin(), plan.cells.end(), [&](const sim::Cell& x) {
            return x.machineType == b.cell.machineType && x.setting == b.cell.setting;
        });
        out << "breach " << (c - plan.cells.begin()) << " " << b.machine << " " << b.game << " "
            << b.breach.field << " " << b.breach.value << "\n";
    }
    // Tells the reader that nothing after the last entry was cut off.
    out << "end\n";
}

ReadParts readPart(std::istream& in, const std::string& name) {
    return PartReader(in, name).read();
}

// Takes the parts by value, since it sorts them and moves the first one's figures into the result.
MergedRun mergeParts(std::vector<RunPart> parts) {
    MergedRun merged;
    if (parts.empty()) {
        merged.error = "no parts to merge";
        return merged;
    }
    // Once sorted, part k must stand at index k - 1, and the checks below rest on that.
    std::sort(parts.begin(), parts.end(),
              [](const RunPart& a, const RunPart& b) { return a.part.k < b.part.k; });
    const std::string plan = planLine(parts.front().plan);
    const int n = parts.front().part.n;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (planLine(parts[i].plan) != plan || parts[i].part.n != n) {
            merged.error = "the parts belong to different runs";
            return merged;
        }
        // Must come before the test for a missing part: given parts 1, 1 and 2, that test would
        // say part 2 is missing.
        if (i > 0 && parts[i].part.k == parts[i - 1].part.k) {
            merged.error = "part " + std::to_string(parts[i].part.k) + " of " + std::to_string(n) +
                           " is given twice";
            return merged;
        }
        if (parts[i].part.k != static_cast<int>(i) + 1) {
            merged.error =
                "part " + std::to_string(i + 1) + " of " + std::to_string(n) + " is missing";
            return merged;
        }
    }
    // The loop finds gaps before the last part given, not those after it: parts 1 and 2 of 3 pass
    // it, and part 3 is named here.
    if (static_cast<int>(parts.size()) != n) {
        merged.error =
            "part " + std::to_string(parts.size() + 1) + " of " + std::to_string(n) + " is missing";
        return merged;
    }
    merged.plan = parts.front().plan;
    merged.result = std::move(parts.front().result);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Equal plan lines mean the same cells with the same machine counts, so the indexes c and
        // m stand for the same machine in each part.
        for (std::size_t c = 0; c < merged.result.cells.size(); ++c) {
            sim::CellResult& into = merged.result.cells[c];
            const sim::CellResult& from = parts[i].result.cells[c];
            into.totals.merge(from.totals);
            // Each machine is played by one part only; the others hold 0 for it.
            for (std::size_t m = 0; m < into.paidByMachine.size(); ++m)
                into.paidByMachine[m] += from.paidByMachine[m];
        }
        const auto& breaches = parts[i].result.breaches;
        merged.result.breaches.insert(merged.result.breaches.end(), breaches.begin(),
                                      breaches.end());
    }
    return merged;
}

}  // namespace velmo::cluster
