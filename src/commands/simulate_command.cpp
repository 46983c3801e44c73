// The simulate command: its arguments, the run on worker threads, the table and the trace.
#include "commands/simulate_command.h"

#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>

#if VELMO_HAVE_GRAPHS
#include "commands/graph_command.h"
#include "commands/simulate_graph.h"
#include "graphs/graph_file.h"
#endif
#include "commands/day_files.h"
#include "commands/simulate_parts.h"
#include "platform/output_file.h"
#include "session/option_table.h"
#include "sim/cell_summary.h"
#include "sim/compact_table.h"
#include "sim/players_table.h"
#include "sim/simulated_machine.h"
#include "sim/simulation_run.h"
#include "sim/table_output.h"
#include "sim/usable_cores.h"

namespace velmo {
namespace {

// The ceiling for the demonstration player. machinesOption accepts the larger kMostManualMachines,
// because --player may come later on the command line; checkCombination applies this lower one
// once all options are known, so 86401 machines pass the parser and are refused there.
constexpr long long kMostMachines = sim::kSecondsPerDay;  // one switch-on time each
// A manual player's machines differ in the player's timing too, so there may be more.
constexpr long long kMostManualMachines = 100'000'000;
// The upper end that the --threads option accepts. Its help text and error message spell out the
// number 1024, so all three change together.
constexpr int kMostThreads = 1024;

// "all" or one number in low..high.
std::optional<std::vector<int>> choice(const std::string& text, int low, int high) {
    // Text that is neither "all" nor a number in the range gives nullopt, which choiceOption turns
    // into an error. With low 1 and high 3, "all" gives {1, 2, 3}, "2" gives {2} and "4" gives
    // nullopt.
    std::vector<int> values;
    if (text == "all") {
        for (int v = low; v <= high; ++v) values.push_back(v);
        return values;
    }
    const auto value = wholeNumber(text, low, high);
    if (!value) return std::nullopt;
    return std::vector<int>{static_cast<int>(*value)};
}

using ValueSetter = OptionSetter<SimulateOptions>;

// Builds the setter for --machine-type and --setting, which differ only in the field they fill and
// its highest value. The member pointer is captured by value, so the setter can outlive this call
// and work on whichever options object it is handed.
ValueSetter choiceOption(std::vector<int> SimulateOptions::*field, int high) {
    return [field, high](SimulateOptions& o, const std::string& name, const std::string& v) {
        const auto values = choice(v, 1, high);
        // A setter answers with an error text, and an empty string means the value was taken. On a
        // bad value it returns before the assignment, so the field keeps what it had.
        if (!values) return badValue(name, "1.." + std::to_string(high) + " or all", v);
        o.*field = *values;
        return std::string();
    };
}

// --machines, --player and --shard: the population, the player and a part of the run.
ValueSetter machinesOption() {
    return [](SimulateOptions& o, const std::string& name, const std::string& v) {
        // Assigned on each use rather than only switched on, so a later "--machines 500" undoes an
        // earlier "--machines all". With "all" the number in o.machines is left as it was.
        o.everyDistinctMachine = v == "all";
        if (o.everyDistinctMachine) return std::string();
        // The range is the wide one of a manual player, while the message names the
        // demonstration's limit. A value such as 200000 therefore passes here and is judged in
        // checkCombination against the chosen player.
        const auto value = wholeNumber(v, 1, kMostManualMachines);
        if (!value) {
            return badValue(name,
                            "all or a whole number from 1 to 86400 (one switch-on second each)", v);
        }
        o.machines = *value;
        return std::string();
    };
}

ValueSetter playerOption() {
    return [](SimulateOptions& o, const std::string& name, const std::string& v) {
        // With "all" the single player is set to demo as a placeholder. That has an effect in
        // checkCombination: the demonstration's limit of 86400 machines then holds for the four
        // players together too. A later --player with one name clears everyPlayer again.
        o.everyPlayer = v == "all";
        const auto player = o.everyPlayer ? sim::Player::demo : sim::playerNamed(v);
        if (!player) return badValue(name, "demo, manual, skilled, perfect or all", v);
        o.player = *player;
        return std::string();
    };
}

ValueSetter shardOption() {
    return [](SimulateOptions& o, const std::string& name, const std::string& v) {
        // The optional in o.shard is filled only here, so its having a value is what the later
        // checks take as "this run is one part".
        const auto part = parsePartNumber(v);
        if (!part) return badValue(name, "K/N, part K of N, 1 <= K <= N <= 100000", v);
        o.shard = *part;
        return std::string();
    };
}

// Used for --days and --bonuses. It only refuses an empty name; whether the file can be written
// shows when runTable opens it, and whether the two names clash is for checkDayFiles.
ValueSetter fileOption(std::string SimulateOptions::*field) {
    return [field](SimulateOptions& o, const std::string& name, const std::string& v) {
        if (v.empty()) return name + " wants a file name";
        o.*field = v;
        return std::string();
    };
}

const OptionTable<SimulateOptions>& optionTable() {
    // One static table serves the parser, the help text and the man page section, so an option
    // added here appears in all three. It is built at the first call and lives to the end of the
    // program, so pointers to its entries stay valid.
    static const OptionTable<SimulateOptions> table = {
        {"--machine-type", "T", Front::both, "1, 2, 3 or all (default all)",
         choiceOption(&SimulateOptions::machineTypes, 3)},
        {"--setting", "S", Front::both, "1 to 6 or all (default all)",
         choiceOption(&SimulateOptions::settings, 6)},
        {"--machines", "M", Front::both,
         "machines per cell, 1 to 86400 (default 1000), or all: every distinct machine of each "
         "cell once (1000 for types 1 and 3, 16855 for type 2); more than the distinct ones "
         "repeat machines and are warned of",
         machinesOption()},
        {"--games", "N", Front::both, "games per machine (default 8000, a day on a hall floor)",
         numberOption(&SimulateOptions::games, 1, 1'000'000'000'000LL, "a whole number above 0")},
        {"--seed", "S", Front::both, "the first machine's switch-on second, 0 to 86399 (default 0)",
         numberOption(&SimulateOptions::seed, 0, sim::kSecondsPerDay - 1,
                      "a second of the day, 0 to 86399")},
        {"--threads", "T", Front::both,
         "worker threads (default: one per core); the results do not depend on it",
         numberOption(&SimulateOptions::threads, 1, kMostThreads, "a whole number from 1 to 1024")},
        {"--json", nullptr, Front::both, "the same figures as JSON",
         switchedOn(&SimulateOptions::json)},
        {"--trace", "FILE", Front::both,
         "with one cell and one machine: the headless trace, without t_ms, beside its table",
         [](SimulateOptions& o, const std::string& name, const std::string& v) {
             if (v.empty()) return name + " wants a file name";
             o.trace = v;
             return std::string();
         }},
        // The table's other forms, and the graph.
        {"--wide", nullptr, Front::both, "every figure in one wide row per cell, a Markdown table",
         switchedOn(&SimulateOptions::wide)},
        {"--csv", nullptr, Front::both,
         "every figure and the swings, one line per cell, for a spreadsheet",
         switchedOn(&SimulateOptions::csv)},
        {"--graph", "FILE", Front::both,
         "with one machine type: the medals over the day in percentile bands and the histogram "
         "of the day's results, a panel per setting (.png, .svg or .pdf)",
         [](SimulateOptions& o, const std::string& name, const std::string& v) {
#if VELMO_HAVE_GRAPHS
             // The name's ending is checked while parsing, so a wrong one is refused before a
             // single game is played rather than after a long run.
             if (!graphs::graphFormatOf(v))
                 return badValue(name, "a file ending in .png, .svg or .pdf", v);
             o.graph = v;
             return std::string();
#else
             (void)o, (void)v;
             // In a build without graphs this setter refuses each value, so o.graph stays empty.
             // As a result checkViews also refuses --overlay there, and runTable needs no graph
             // code.
             return name + ": this build has no graphs (built with -DVELMO_GRAPHS=OFF)";
#endif
         }},
        {"--overlay", "TRACE", Front::both, "a player's trace drawn over the graph's bands",
         [](SimulateOptions& o, const std::string& name, const std::string& v) {
             if (v.empty()) return name + " wants a trace file";
             o.overlay = v;
             return std::string();
         }},
        {"--days", "FILE", Front::both,
         "one row per machine's day: its counts, end medals, lowest and highest medal difference "
         "and longest gap between bonuses (CSV with a header row; JSON lines for a name ending "
         "in .jsonl)",
         fileOption(&SimulateOptions::days)},
        {"--bonuses", "FILE", Front::both,
         "one row per bonus: its machine, game and kind, the games since the bonus before and "
         "whether it came in a streak (CSV, or JSON lines for .jsonl)",
         fileOption(&SimulateOptions::bonuses)},
        {"--check-invariants", nullptr, Front::both,
         "check every field's range after every game; exit 1 at a breach",
         switchedOn(&SimulateOptions::checkInvariants)},
        // The player and the parts of a run.
        {"--player", "P", Front::both,
         "demo: the automatic demonstration (default); manual: a player who does not aim, "
         "pressing each key 1 to 28 passes after the machine answers to it, from the simulator's "
         "own generator (then up to 100000000 machines); skilled: a player who aims from what "
         "the machine shows, never from the hidden flags, one press in 8 a stop late; perfect: "
         "the ceiling, a player who knows the flags and lines up all they allow at once, but "
         "at type 3 settings 1 to 3 holds a bonus flag for its small wins and lines it up in "
         "the day's last game; all: the four side by side",
         playerOption()},
        {"--shard", "K/N", Front::both,
         "play part K of N of the machines and write its figures for 'simulate merge'",
         shardOption()},
        {"--help", nullptr, Front::both, "show this text", switchedOn(&SimulateOptions::help)},
    };
    return table;
}

// Shared by the help text and the man page section, each of which lays it out in its own way, so
// the text holds no line breaks or markup.
const char* kDescription =
    "The payout ratio of every machine type and setting, played by the game's own code: each "
    "cell runs M machines of N games of the automatic demonstration (or the --player), with no "
    "screen, sound or files; every table names its player. Machine i of a cell is switched on at S "
    "+ i seconds after midnight; its setting drawn "
    "at start-up is replaced by the cell's. Medals never run out: bet and paid are counted. The "
    "table fits 80 columns: ratios and bonuses, the small wins by their symbols, the swings of a "
    "game (standard deviation, volatility index, stretches without a bonus, the median gap "
    "between bonuses and the chance of a streak, the next bonus within 32 games) and the "
    "percentiles of the day's medal difference over the machines.";

const char* kPartsDescription =
    "A run in parts: 'velmorantix simulate merge [--json|--wide|--csv] FILES...' makes the table "
    "from the "
    "files of all N parts of a run made with --shard K/N, and under 'mpirun -n P "
    "velmorantix-mpi simulate' (built where MPI is found) the ranks share the machines and "
    "rank 0 writes the table; both give the same bytes as the run in one process.";

// Printed by both the help and the man page section. The rows describe the values
// runSimulateCommand returns, so a new status needs a row here.
const std::vector<HelpRow>& exitStatuses() {
    static const std::vector<HelpRow> rows = {
        {"0", "done"},
        {"1", "a field out of range under --check-invariants"},
        {"2", "bad arguments, or a trace, overlay or graph that cannot be read or written"},
    };
    return rows;
}

// The forms of the figures and the graph's demands.
[[nodiscard]] std::string checkViews(const SimulateOptions& o) {
    // Each flag counts as 0 or 1, so --json with --csv adds up to 2 and is refused. writeFigures
    // relies on this: its if chain would otherwise quietly favour the first form.
    if (int(o.json) + int(o.wide) + int(o.csv) > 1) return "choose one of --json, --wide and --csv";
    if (!o.overlay.empty() && o.graph.empty()) return "--overlay draws over --graph FILE";
    // Counts the chosen types, so the default of all three is refused as well. The graph has a
    // panel per setting and takes the machine type in its title from the first cell, which fits
    // only a run of one type.
    if (!o.graph.empty() && o.machineTypes.size() != 1)
        return "--graph draws one machine type: --machine-type 1, 2 or 3";
    if (!o.graph.empty() && !o.trace.empty())
        return "--graph draws many machines and --trace one: use graph TRACE -o FILE";
    return "";
}

// The rows of every machine's day come from a run of the table's kind.
std::string checkDayFiles(const SimulateOptions& o) {
    // Without either file there is nothing to check, and --player all or --trace may go ahead.
    if (o.days.empty() && o.bonuses.empty()) return "";
    // Two sets of rows cannot share one file. The names are compared as text, so two spellings of
    // one path count as different files.
    if (!o.days.empty() && o.days == o.bonuses) return "--days and --bonuses need two files";
    if (o.everyPlayer || !o.trace.empty())
        return "--days and --bonuses take neither --player all nor --trace";
    return "";
}

// Checks what no single option can judge alone. It runs after all arguments are parsed, so the
// order of options on the command line makes no difference. The first problem found is returned,
// and an empty string means the options fit together.
[[nodiscard]] std::string checkCombination(const SimulateOptions& o) {
    if (const std::string why = checkDayFiles(o); !why.empty()) return why;
    // The check that machinesOption left open: 100000 machines are accepted with --player manual
    // but refused with the demonstration. With --machines all the number is not looked at.
    if (o.player == sim::Player::demo && !o.everyDistinctMachine && o.machines > kMostMachines) {
        return "--machines wants a whole number from 1 to 86400 (one switch-on second each), not "
               "'" +
               std::to_string(o.machines) + "'; only a player at the keys has more machines";
    }
    // everyPlayer has to be asked about separately, because --player all stores demo as the player
    // and would pass the first half of the test.
    if (o.everyDistinctMachine && (o.player != sim::Player::demo || o.everyPlayer)) {
        return "--machines all needs --player demo: a player's machines have no end";
    }
    // runEveryPlayer can write only the compact table, CSV and JSON, and runSimulateCommand sends
    // --trace and --player all down different paths, so a combination let through here would lose
    // one of the two requests.
    if (o.everyPlayer && (o.shard || !o.trace.empty() || !o.graph.empty() || o.wide)) {
        return "--player all plays every player in one process for the compact table, --csv or "
               "--json: it takes no --shard, --trace, --graph or --wide";
    }
    if (!o.graph.empty() && o.shard) {
        return "--graph draws every machine's day, which a shard's file does not keep: run it "
               "without --shard";
    }
    if (!o.trace.empty() && (o.shard || o.everyDistinctMachine)) {
        return "--trace plays one machine: it takes neither --shard nor --machines all";
    }
    const bool oneCell = o.machineTypes.size() == 1 && o.settings.size() == 1;
    // Both lists must be down to one entry and the machine count must be 1. As the default count
    // is 1000, --machines 1 has to be given explicitly. traceOneMachine depends on this when it
    // takes the front of each list.
    if (!o.trace.empty() && (!oneCell || o.machines != 1)) {
        return "--trace needs one cell and one machine: --machine-type T --setting S --machines 1";
    }
    return checkViews(o);
}

int threadCount(const SimulateOptions& o) {
    // Zero can come only from the default, since the option accepts 1 to 1024, so it stands for
    // "not given".
    if (o.threads > 0) return o.threads;
    return sim::usableCores();
}

// Turns the options into a plan for the simulator. Both runTable and playDays start from it and
// then add their own parts, such as the day sink, before running; runEveryPlayer uses it as it is.
sim::SimulationPlan planOf(const SimulateOptions& o) {
    sim::SimulationPlan plan;
    // The type is the outer loop, so the cells are ordered (1,1), (1,2) up to (1,6), then (2,1).
    // The defaults give 3 x 6 = 18 cells.
    for (int type : o.machineTypes)
        for (int setting : o.settings) plan.cells.push_back({type, setting});
    plan.machines = o.machines;
    plan.games = o.games;
    plan.firstSecond = o.seed;
    plan.threads = threadCount(o);
    plan.checkInvariants = o.checkInvariants;
    // Comes last, when the cells, the machine count and the first second are already in the plan.
    addPopulation(plan, o);
    return plan;
}

// The bar is drawn only for a person watching a terminal.
sim::ProgressReport progressBar(std::ostream& err) {
    // An empty report, which runTable tests as false, so that it also skips wiping the line.
    // Output sent to a file or a pipe gets no bar.
    if (!::isatty(STDERR_FILENO)) return {};
    // The stream is captured by reference and has to outlive the report. runTable keeps both
    // within one call.
    return [&err](long long done, long long planned) {
        constexpr int kWidth = 40;
        // A plan of no games would divide by zero, so it counts as finished and shows a full bar.
        // With 500 of 1000 games done, 500 * 40 / 1000 gives 20 filled places, 20 dots and 50%.
        const int filled = planned == 0 ? kWidth : static_cast<int>(done * kWidth / planned);
        // The carriage return goes back to the start of the line so each report overwrites the
        // last, and the flush is needed because no newline is written.
        err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] "
            << (planned == 0 ? 100 : done * 100 / planned) << "% " << done << " of " << planned
            << " games" << std::flush;
    };
}

// The table's figures in the form asked for.
void writeFigures(const SimulateOptions& o, std::ostream& out,
                  const std::vector<sim::CellSummary>& cells) {
    // Built from the options alone, so the heading states what was asked for. The CSV form has no
    // heading and is handed the player separately.
    const sim::TableHeading heading{o.machines, o.games, o.seed, o.everyDistinctMachine, o.player};
    if (o.json) {
        sim::writeJson(out, heading, cells);
    } else if (o.wide) {
        sim::writeTable(out, heading, cells);
    } else if (o.csv) {
        sim::writeCsv(out, cells, o.player);
    } else {
        // The default form, used when none of the three flags is set. checkViews has made sure
        // that at most one is.
        sim::writeCompactTable(out, heading, cells);
    }
}

std::string plural(long long n, const std::string& one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

// The one machine's trace, then its table like any other run's. The trace takes its name only
// when the day is played to its end.
int traceOneMachine(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    // Opened before the day is played, so an unwritable path ends the command before any work is
    // done.
    OutputFile file;
    if (const std::string problem = file.open(o.trace); !problem.empty()) {
        err << "velmorantix: cannot write the trace " << o.trace << ": " << problem << "\n";
        return 2;
    }
    const sim::Cell cell{o.machineTypes.front(), o.settings.front()};
    const sim::DayPlan day{o.games, o.checkInvariants, &file.stream(), o.player, nullptr};
    // The machine is switched on at second o.seed exactly, as machine 0 of a table run would be,
    // since machine i starts at seed + i.
    const sim::MachineStats stats =
        sim::simulateMachine({cell.machineType, cell.setting, o.seed}, day,
                             sim::playerSeed(cell.machineType, cell.setting, o.seed, 0));
    // Closing can fail even when opening worked, for instance on a full disk, so its result is
    // checked before any table is written. It also comes before the breach test, so the trace is
    // finished off whether or not a field went out of range.
    if (const std::string problem = file.close(); !problem.empty()) {
        err << "velmorantix: cannot write the trace " << o.trace << ": " << problem << "\n";
        return 2;
    }
    // A breach replaces the table: it goes to err with status 1 and nothing is written to out. It
    // is reported as machine 0, the only one in this run.
    if (stats.breach) {
        err << describeBreach({cell, 0, stats.breachGame, *stats.breach}) << "\n";
        return 1;
    }
    // The single day is packed as a cell result with one machine in it, so that summarizeCell and
    // writeFigures work as they do for a full run.
    sim::CellResult result;
    result.cell = cell;
    result.totals.add(stats);
    result.paidByMachine = {stats.paid};
    writeFigures(o, out, {sim::summarizeCell(result, o.games)});
    return 0;
}

#if VELMO_HAVE_GRAPHS
// What the graph needs, settled before the run rather than after it: the machines' courses
// kept, the picture's file writable and the overlay read. False, said on `err`, when it cannot.
bool prepareGraph(const SimulateOptions& o, sim::SimulationPlan& plan, SimulationGraph& graph,
                  std::ostream& err) {
    // Asks the simulator to note the medals every so many games, 40 for a day of 8000.
    // writeSimulationGraph works out the same step from the same number of games, which is what
    // lines the points up with the axis.
    plan.courseEvery = courseStep(o.games);
    // The memory check comes before the file is opened, so a run that is too big is refused
    // without touching the graph's path.
    if (const std::string why = graphBudgetProblem(plan, o.games); !why.empty()) {
        err << "velmorantix: " << why << "\n";
        return false;
    }
    if (const std::string why = graphs::openGraph(*graph.file, o.graph); !why.empty()) {
        err << "velmorantix: cannot write the graph " << o.graph << ": " << why << "\n";
        return false;
    }
    // Without --overlay the preparation is complete. Otherwise a trace that cannot be read stops
    // the run here, rather than after the games have been played.
    if (o.overlay.empty()) return true;
    std::string error;
    graph.overlay = loadDayCourse(o.overlay, error);
    if (!graph.overlay) err << "velmorantix: " << error << "\n";
    return graph.overlay.has_value();
}

#endif

int runTable(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    // The plan must be complete before RunShare is built from it: prepareGraph sets the course
    // step and the next lines the day sink. What gets run is share.plan(), not this object.
    sim::SimulationPlan whole = planOf(o);
#if VELMO_HAVE_GRAPHS
    SimulationGraph graph{o.graph, std::nullopt, o.machines, o.games, o.player};
    if (!o.graph.empty() && !prepareGraph(o, whole, graph, err)) return 2;
#endif
    // Made whether or not files were asked for; wanted() guards the later uses. It has to live
    // until the simulation ends, because the plan holds a pointer to it.
    DayFiles dayFiles(o.days, o.bonuses);
    if (dayFiles.wanted()) whole.days = &dayFiles;
    RunShare share(o, whole);
    if (!share.error().empty()) {
        err << "velmorantix: " << share.error() << "\n";
        return 2;
    }
    // Done after the share is known to be good and before the simulation starts, so an unwritable
    // file costs no playing time.
    if (dayFiles.wanted() && !share.opensDayFiles(dayFiles, err)) return 2;
    const sim::ProgressReport progress = share.showsProgress() ? progressBar(err) : nullptr;
    // A steady clock is not moved by changes to the system time, so the measured span cannot come
    // out negative.
    const auto began = std::chrono::steady_clock::now();
    sim::SimulationResult result = sim::runSimulation(share.plan(), progress);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Wipes the bar before anything else is printed. Its longest form has 43 characters of frame,
    // 5 of percentage, two counts of up to 19 digits and 10 of words, 96 in all, so 100 spaces
    // cover it.
    if (progress) err << "\r" << std::string(100, ' ') << "\r";
    int status = share.finish(result, out, err);
    // The day files are closed even when finish reported a breach or an error. A failure to close
    // them gives status 2, which replaces the earlier status.
    if (dayFiles.wanted() && !share.closesDayFiles(dayFiles, err)) status = 2;
    // A failed run ends here without a graph. So does a share that reports no speed, as the graph
    // is written further down.
    if (status != 0 || !share.reportsSpeed()) return status;
    long long games = 0;
    // Adds up the games actually counted in the results instead of multiplying the options, so the
    // speed refers to games played.
    for (const sim::CellResult& cell : result.cells) games += cell.totals.games;
    char rate[64];
    // The test on seconds avoids dividing by zero on a very short run. The default 18 cells of
    // 1000 machines and 8000 games are 144 million games; in 12 seconds that makes 12.00 million a
    // second.
    std::snprintf(rate, sizeof rate, "%.2f s, %.2f million games a second", seconds,
                  seconds > 0 ? static_cast<double>(games) / seconds / 1e6 : 0.0);
    err << "velmorantix: " << plural(static_cast<long long>(result.cells.size()), "cell") << ", "
        << games << " games on " << plural(share.plan().threads, "thread") << share.ranksText()
        << " in " << rate << (o.checkInvariants ? "; every game's fields in range" : "") << "\n";
#if VELMO_HAVE_GRAPHS
    if (!o.graph.empty()) {
        // The table is already on out at this point, so a graph that fails to write changes the
        // exit status to 2 but does not take the figures back.
        const std::string error = writeSimulationGraph(graph, result);
        if (!error.empty()) {
            err << "velmorantix: cannot write the graph " << o.graph << ": " << error << "\n";
            return 2;
        }
    }
#endif
    return 0;
}

// The four players one after another on the same machines, their ratios side by side.
int runEveryPlayer(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    // A launcher with a single process is let through. With more, each process would play all four
    // players and print the same table.
    if (cluster::startedByMpiLauncher() && cluster::launchedProcesses() > 1) {
        err << "velmorantix: --player all plays in one process: run it without mpirun\n";
        return 2;
    }
    const std::vector<sim::PlayerRun> runs = sim::runEveryPlayer(planOf(o), o.games);
    for (const sim::PlayerRun& run : runs) {
        for (const sim::MachineBreach& breach : run.breaches) err << describeBreach(breach) << "\n";
        // Stops at the first player with a breach, after printing all of that player's breaches.
        // No table is written then.
        if (!run.breaches.empty()) return 1;
    }
    // The player is left empty because the table covers all four; the runs themselves tell them
    // apart.
    const sim::TableHeading heading{o.machines, o.games, o.seed, o.everyDistinctMachine,
                                    std::nullopt};
    if (o.json)
        sim::writePlayersJson(out, heading, runs);
    else if (o.csv)
        sim::writePlayersCsv(out, runs);
    else
        sim::writePlayersCompact(out, heading, runs);
    return 0;
}

}  // namespace

int writeSimulationResult(const SimulateOptions& o, const sim::SimulationResult& result,
                          std::ostream& out, std::ostream& err) {
    // Breaches and figures exclude each other: one field out of range anywhere in the run means no
    // table at all, only the list on err.
    if (!result.breaches.empty()) {
        for (const sim::MachineBreach& breach : result.breaches)
            err << describeBreach(breach) << "\n";
        return 1;
    }
    std::vector<sim::CellSummary> cells;
    // One summary per cell, in the order of the results, which becomes the order of the rows.
    for (const sim::CellResult& cell : result.cells)
        cells.push_back(sim::summarizeCell(cell, o.games));
    writeFigures(o, out, cells);
    return 0;
}

// The single entry for the command line and for playDays, so both accept the same options under
// the same rules. The options are usable only when error is empty, since parsing may stop with
// some of them set.
ParsedSimulate parseSimulateArguments(const std::vector<std::string>& arguments) {
    ParsedSimulate parsed;
    std::vector<const OptionEntry<SimulateOptions>*> given;
    parsed.error = parseOptions(optionTable(), arguments, parsed.options, given, "simulate: ");
    // The combination is checked only after clean parsing; otherwise it would judge half-filled
    // options and overwrite the more precise message.
    if (parsed.error.empty()) parsed.error = checkCombination(parsed.options);
    return parsed;
}

std::string describeBreach(const sim::MachineBreach& b) {
    return "velmorantix: machine " + std::to_string(b.machine) + " (type " +
           std::to_string(b.cell.machineType) + ", setting " + std::to_string(b.cell.setting) +
           ") game " + std::to_string(b.game) + ": " + b.breach.field + " = " +
           std::to_string(b.breach.value) + " is out of range";
}

std::string simulateUsageText() {
    std::ostringstream out;
    out << "Usage: velmorantix simulate [options]\n"
           "       velmorantix simulate merge [--json|--wide|--csv] FILES...\n"
           "       mpirun -n P velmorantix-mpi simulate [options]\n\n";
    // The options listed next come from the table the parser uses, so the help cannot name an
    // option the parser does not know.
    helpParagraph(out, kDescription);
    helpRows(out, "Options", optionRows(optionTable(), Front::both));
    out << '\n';
    helpParagraph(out, kPartsDescription);
    helpRows(out, "Exit status", exitStatuses());
    return out.str();
}

std::string simulateManSection() {
    std::ostringstream out;
    // The man page macros are written directly, while the shared descriptions go through troff()
    // first because they are plain text and not man page source.
    out << ".SH SIMULATE\n.B velmorantix simulate\n[\\fIoptions\\fR]\n.PP\n"
        << troff(kDescription) << '\n';
    manOptions(out, "Options of simulate", optionTable(), Front::both);
    out << ".PP\n" << troff(kPartsDescription) << '\n';
    manSubsectionRows(out, "Exit status of simulate", exitStatuses());
    return out.str();
}

std::string playDays(const std::vector<std::string>& arguments, sim::DaySink& sink) {
    const ParsedSimulate parsed = parseSimulateArguments(arguments);
    if (!parsed.error.empty()) return parsed.error;
    const SimulateOptions& o = parsed.options;
    // Each of these needs work that runSimulateCommand or runTable does and this function does
    // not. They are refused rather than ignored, so a caller does not get the days of a different
    // run.
    if (o.everyPlayer || o.shard || !o.trace.empty() || !o.graph.empty())
        return "the days of a run take neither --player all, --shard, --trace nor --graph";
    sim::SimulationPlan plan = planOf(o);
    // The sink belongs to the caller and is only pointed to, so it must stay alive until
    // runSimulation returns.
    plan.days = &sink;
    const sim::SimulationResult result = sim::runSimulation(plan);
    // Only the first breach is returned, since the caller gets one string. The sink may have
    // received days by then, so a non-empty answer does not mean that it is empty.
    return result.breaches.empty() ? "" : describeBreach(result.breaches.front());
}

int runSimulateCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err) {
    // Recognised only as the very first argument. The rest go to the merge command unparsed, as it
    // takes file names and options of its own.
    if (!arguments.empty() && arguments.front() == "merge")
        return runMergeCommand({arguments.begin() + 1, arguments.end()}, out, err);
    const ParsedSimulate parsed = parseSimulateArguments(arguments);
    // Tested before help, so --help beside arguments that fail the checks ends with the error and
    // status 2, not with the help text.
    if (!parsed.error.empty()) {
        err << "velmorantix: " << parsed.error << "\nTry 'velmorantix simulate --help'.\n";
        return 2;
    }
    if (parsed.options.help) {
        out << simulateUsageText();
        return 0;
    }
    // Taken before the other paths: checkCombination has already made sure that a trace comes with
    // one cell, one machine and one player, and without a shard or graph.
    if (!parsed.options.trace.empty()) {
        // Every process of an MPI run would write the same file at once.
        if (cluster::startedByMpiLauncher() && cluster::launchedProcesses() > 1) {
            err << "velmorantix: --trace plays one machine: run it without mpirun\n";
            return 2;
        }
        return traceOneMachine(parsed.options, out, err);
    }
    // Goes to err and stops nothing: asking for more machines than there are distinct ones still
    // gives a table.
    warnOfRepeatedMachines(parsed.options, err);
    if (parsed.options.everyPlayer) return runEveryPlayer(parsed.options, out, err);
    return runTable(parsed.options, out, err);
}

}  // namespace velmo
