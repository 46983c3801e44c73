// The estimate command: its arguments, the table from the cache (made on first use), the
// posterior, and the making and calibration of the table.
#include "app/estimate_command.h"

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "analysis/calibration.h"
#include "app/command_line.h"

namespace velmo {
namespace {

using analysis::kGroups;

// Turns the counts noted at a machine into a report on its setting, and makes and calibrates the
// likelihood table behind it. runEstimateCommand takes off the action word, has
// parseEstimateArguments fill an EstimateOptions through the setters, and passes that to
// runEstimate, runMakeTable or runCalibrate. Estimating and calibrating get their table from
// loadTable, which makes one when the cache has none it can read. Reports go to out, while
// progress, warnings and errors go to err, so a report can be piped as it is. Failures travel as
// text or an empty optional and end as exit status 2.
constexpr long long kMostCount = 1'000'000'000LL;

// Accepts the text only if from_chars consumes all of it and the value lies in low..high, both
// ends included. "12x", " 5", "+5" and empty text are refused, as is a number too large for long
// long, which shows in ec.
std::optional<long long> wholeNumber(const std::string& text, long long low, long long high) {
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string bad(const std::string& option, const std::string& wanted, const std::string& value) {
    return option + " wants " + wanted + ", not '" + value + "'";
}

// Six weights, one a setting, not all 0: "1,1,1,1,1,1" or a hall's mix like "30,30,20,10,5,5".
std::optional<std::array<double, 6>> weights(const std::string& text) {
    std::array<double, 6> w{};
    std::istringstream in(text);
    std::string item;
    std::size_t i = 0;
    double total = 0;
    while (std::getline(in, item, ',')) {
        // A seventh item is refused here, before w[i++] could write past the six places. So is an
        // empty item, as in "1,,1,1,1,1".
        if (i == 6 || item.empty()) return std::nullopt;
        double value = 0;
        const auto result = std::from_chars(item.data(), item.data() + item.size(), value);
        // Written as !(value >= 0) because from_chars can parse "nan", for which value < 0 would
        // be false. The upper limit also keeps out infinity.
        if (result.ec != std::errc{} || result.ptr != item.data() + item.size() || !(value >= 0) ||
            value > 1e9)
            return std::nullopt;
        w[i++] = value;
        total += value;
    }
    // Fewer than six items leave i below 6. "0,0,0,0,0,0" is refused because it gives no setting
    // any weight, while "0,0,0,0,0,1" is taken.
    if (i != 6 || total <= 0) return std::nullopt;
    return w;
}

using Setter = std::function<std::string(EstimateOptions&, const std::string&)>;

// Makes the setter for one count from a pointer to the member it fills, so --big and --regular
// share the code. The lambda captures name and field by value because it lives on in the table
// after this call returns.
Setter count(const std::string& name, std::optional<int> EstimateOptions::*field) {
    return [=](EstimateOptions& o, const std::string& v) {
        const auto value = wholeNumber(v, 0, kMostCount);
        if (!value) return bad(name, "a count, 0 or more", v);
        // kMostCount is below 2,147,483,647, the most a 32-bit int holds, so the cast keeps the
        // value.
        o.*field = static_cast<int>(*value);
        return std::string();
    };
}

// Works as count does but fills the slot of smallWins that group selects. A group that was not
// given stays empty and is left out of the reports, which is not the same as a given 0.
Setter smallWin(const std::string& name, int group) {
    return [=](EstimateOptions& o, const std::string& v) {
        const auto value = wholeNumber(v, 0, kMostCount);
        if (!value) return bad(name, "a count, 0 or more", v);
        o.smallWins[static_cast<std::size_t>(group)] = static_cast<int>(*value);
        return std::string();
    };
}

// Maps each option that takes a value to the code that checks and stores it and returns "" or the
// error text. The map is built once, on the first call. A new option with a value needs an entry
// here and a line in estimateUsageText.
const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> table = {
        {"--games",
         [](EstimateOptions& o, const std::string& v) {
             const auto value = wholeNumber(v, 1, kMostCount);
             if (!value) return bad("--games", "the games played, 1 or more", v);
             o.games = *value;
             return std::string();
         }},
        {"--big", count("--big", &EstimateOptions::big)},
        {"--regular", count("--regular", &EstimateOptions::regular)},
        {"--threes", smallWin("--threes", analysis::kThreesGroup)},
        {"--fours", smallWin("--fours", analysis::kFoursGroup)},
        {"--fives", smallWin("--fives", analysis::kFivesGroup)},
        {"--cherries", smallWin("--cherries", analysis::kCherriesGroup)},
        {"--machine-type",
         [](EstimateOptions& o, const std::string& v) {
             if (v == "unknown") {
                 // An unknown type is kept as all three types and a known one as a list of one.
                 // The reports tell them apart by machineTypes.size() == 1.
                 o.machineTypes = {1, 2, 3};
                 return std::string();
             }
             const auto value = wholeNumber(v, 1, 3);
             if (!value) return bad("--machine-type", "1, 2, 3 or unknown", v);
             o.machineTypes = {static_cast<int>(*value)};
             return std::string();
         }},
        {"--prior",
         [](EstimateOptions& o, const std::string& v) {
             const auto w = weights(v);
             if (!w) return bad("--prior", "six weights 0 or more, not all 0, like 1,1,1,1,1,1", v);
             o.prior = *w;
             return std::string();
         }},
        {"--player",
         [](EstimateOptions& o, const std::string& v) {
             const auto player = sim::playerNamed(v);
             if (!player) return bad("--player", "demo or manual", v);
             // The player belongs to o.table, the description handed to cachedTablePath and
             // makeLikelihoodTable. An estimate made with --table names the player recorded in
             // that table instead.
             o.table.player = *player;
             return std::string();
         }},
        {"--table-machines",
         [](EstimateOptions& o, const std::string& v) {
             const auto value = wholeNumber(v, 2, 1000);
             if (!value) return bad("--table-machines", "a whole number from 2 to 1000", v);
             o.table.machines = static_cast<int>(*value);
             return std::string();
         }},
        {"--table-games",
         [](EstimateOptions& o, const std::string& v) {
             const auto value = wholeNumber(v, 1000, 200000);
             if (!value) return bad("--table-games", "a whole number from 1000 to 200000", v);
             o.table.games = *value;
             return std::string();
         }},
        {"--table",
         [](EstimateOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--table wants a file name");
             o.tableFile = v;
             return std::string();
         }},
        {"--threads",
         [](EstimateOptions& o, const std::string& v) {
             const auto value = wholeNumber(v, 1, 1024);
             if (!value) return bad("--threads", "a whole number from 1 to 1024", v);
             o.threads = static_cast<int>(*value);
             return std::string();
         }},
    };
    return table;
}

// A --threads value wins. hardware_concurrency may return 0 when the number is not known, hence
// the floor of 1.
int threadCount(const EstimateOptions& o) {
    if (o.threads > 0) return o.threads;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Takes a fraction, not a percentage: 0.253 gives "25.3%" and a payout ratio of 1.05 gives
// "105.0%".
std::string percent(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100 * x);
    return text;
}

// Setting 4 of type 2 reads "setting 4" when the type is known, since the report has already
// stated it, and "type 2 setting 4" otherwise.
std::string cellName(const sim::Cell& cell, bool typeKnown) {
    return typeKnown ? "setting " + std::to_string(cell.setting)
                     : "type " + std::to_string(cell.machineType) + " setting " +
                           std::to_string(cell.setting);
}

bool saveTable(const analysis::LikelihoodTable& table, const std::string& path, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path target(path);
    // A bare file name has no parent folder to make. An error here is not reported at once:
    // without the folder the open below fails, and that is reported.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Written beside and renamed, so a run stopped halfway leaves no half table to be read.
    const std::string temporary = path + ".part-" + std::to_string(::getpid());
    {
        // The process id in the name keeps two runs that make the same table from writing to one
        // temporary file. The inner block closes the stream before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        writeLikelihoodTable(file, table);
        // Data may still sit in the stream's buffer, so a full disk may show only at the flush.
        // The single check after it also catches a failed open, which leaves the stream in a
        // failed state.
        file.flush();
        if (!file) {
            err << "velmorantix: cannot write the likelihood table " << temporary << "\n";
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    // The temporary name is the path plus a suffix, so both lie in one folder and the rename
    // replaces an older table in a single step on POSIX systems.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        err << "velmorantix: cannot write the likelihood table " << path << ": " << ec.message()
            << "\n";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

analysis::LikelihoodTable makeTable(const EstimateOptions& o, std::ostream& err) {
    // 18 is 3 machine types times 6 settings: 200 days of 20000 games make 18 * 200 * 20000 =
    // 72,000,000 games. Starting with 18LL keeps the product in long long, since the largest size,
    // 1000 by 200000, gives 3,600,000,000, too much for a 32-bit int.
    const long long games = 18LL * o.table.machines * o.table.games;
    err << "velmorantix: making the likelihood table of " << sim::playerName(o.table.player)
        << " play: " << o.table.machines << " days of " << o.table.games
        << " games for each type and setting, " << games << " games\n";
    const auto began = std::chrono::steady_clock::now();
    analysis::LikelihoodTable table = analysis::makeLikelihoodTable(o.table, threadCount(o));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    err << "velmorantix: made in " << text << " on " << threadCount(o) << " threads\n";
    return table;
}

// The table named by --table, or the cached one of the asked size, made when missing.
std::optional<analysis::LikelihoodTable> loadTable(const EstimateOptions& o, std::ostream& err) {
    // The two sources fail differently. A file named by the user must open and parse, or the run
    // stops. A cached table can be made again, so a missing or damaged one is replaced.
    const std::string path = o.tableFile.empty() ? analysis::cachedTablePath(o.table) : o.tableFile;
    std::ifstream file(path, std::ios::binary);
    if (file) {
        auto table = analysis::readLikelihoodTable(file);
        if (table) return table;
        if (!o.tableFile.empty()) {
            err << "velmorantix: " << path << " is not a likelihood table\n";
            return std::nullopt;
        }
        err << "velmorantix: the cached likelihood table " << path
            << " is damaged; making it again\n";
    } else if (!o.tableFile.empty()) {
        err << "velmorantix: cannot read the likelihood table " << path << "\n";
        return std::nullopt;
    }
    analysis::LikelihoodTable table = makeTable(o, err);
    // A failed save does not stop the run: saveTable has printed the error, and the table in
    // memory still serves this run.
    if (saveTable(table, path, err)) err << "velmorantix: kept in " << path << "\n";
    return table;
}

std::string checkEstimate(const EstimateOptions& o) {
    // Tests whether the options were given, not whether they are nonzero, so --big 0 passes.
    if (!o.games || !o.big || !o.regular)
        return "estimate needs --games, --big and --regular: the games played and the bonuses seen";
    return "";
}

// Reads the optionals unchecked, so checkEstimate must have passed first. Groups of small wins
// that were not given are handed on empty.
analysis::Observation observationOf(const EstimateOptions& o) {
    analysis::Observation obs;
    obs.games = *o.games;
    obs.big = *o.big;
    obs.regular = *o.regular;
    obs.smallWins = o.smallWins;
    return obs;
}

int runEstimate(const EstimateOptions& o, std::ostream& out, std::ostream& err) {
    if (const std::string error = checkEstimate(o); !error.empty()) {
        err << "velmorantix: " << error << "\nTry 'velmorantix estimate --help'.\n";
        return 2;
    }
    const analysis::Observation obs = observationOf(o);
    // The counts are checked before any table is made for them.
    if (const std::string error = analysis::checkObservation(obs, o.table.games); !error.empty()) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    const auto table = loadTable(o, err);
    if (!table) return 2;
    // A table named by --table brings its own size, which can differ from o.table, so the counts
    // are checked again against the table really loaded.
    if (const std::string error =
            analysis::checkObservation(obs, analysis::longestObservation(*table));
        !error.empty()) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    // The number of games goes into the model itself, so a model is built for one length of play.
    // The bonuses and small wins enter through the question.
    const analysis::LikelihoodModel model(*table, obs.games);
    analysis::EstimateQuestion question;
    question.observed = obs;
    question.machineTypes = o.machineTypes;
    question.settingWeights = o.prior;
    const analysis::SettingEstimate estimate = analysis::estimateSetting(model, *table, question);
    // This is only a warning: the estimate is still printed and the status stays 0. The JSON form
    // carries the same fact as far_from_every_day.
    if (estimate.farFromEveryDay) {
        err << "velmorantix: warning: no simulated day of " << obs.games
            << " games came near these counts; the posterior rests on the far tails and says "
               "little\n";
    }
    // The report must describe the table used, not the one asked for, so a copy of the options
    // takes its size and player from the table.
    EstimateOptions shown = o;
    shown.table = table->size;
    if (o.json) {
        writeEstimateJson(out, shown, estimate);
    } else {
        // The window count is read from one cell, the first asked type at setting 1, and printed
        // as the number for a setting. front() relies on machineTypes holding at least one type.
        writeEstimate(out, shown, estimate, model.bonusCounts(o.machineTypes.front(), 1).windows());
    }
    return 0;
}

// Makes the table even when the file exists, and replaces it. Keeping the file is the whole
// purpose here, so a failed save returns 2, where loadTable would carry on.
int runMakeTable(const EstimateOptions& o, std::ostream& err) {
    const analysis::LikelihoodTable table = makeTable(o, err);
    const std::string path = o.tableFile.empty() ? analysis::cachedTablePath(o.table) : o.tableFile;
    if (!saveTable(table, path, err)) return 2;
    err << "velmorantix: kept in " << path << "\n";
    return 0;
}

// Gets its table as an estimate does, so it may first have to make one. The time it prints starts
// after loading and includes writing the result.
int runCalibrate(const EstimateOptions& o, int heldOut, std::ostream& out, std::ostream& err) {
    const auto table = loadTable(o, err);
    if (!table) return 2;
    analysis::CalibrationPlan plan;
    plan.machines = heldOut;
    plan.threads = threadCount(o);
    const auto began = std::chrono::steady_clock::now();
    const analysis::Calibration c = analysis::calibrate(*table, plan);
    analysis::writeCalibration(out, *table, c);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    err << "velmorantix: calibrated in " << text << " on " << plan.threads << " threads\n";
    return 0;
}

}  // namespace

// Reads the arguments in one pass and stops at the first error. An option given twice keeps its
// last value, because each setter overwrites what was there.
ParsedEstimate parseEstimateArguments(const std::vector<std::string>& arguments) {
    ParsedEstimate parsed;
    EstimateOptions& o = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value = splitInlineValue(name);
        // A flag with an inline value falls through to the lookup, which has no such name, and
        // ends as an unknown option. Reading goes on after --help, so a bad option behind it gives
        // an error instead of the help text.
        if ((name == "--help" || name == "-h" || name == "--json") && !value) {
            (name == "--json" ? o.json : o.help) = true;
            continue;
        }
        const auto setter = setters().find(name);
        if (setter == setters().end()) {
            parsed.error = "estimate: unknown option '" + arguments[i] + "'";
            return parsed;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                parsed.error = name + " needs a value";
                return parsed;
            }
            // The next argument is the value whatever it looks like, and ++i keeps it from being
            // read again as an option. "--games --big 3" therefore ends with: --games wants the
            // games played, 1 or more, not '--big'.
            value = arguments[++i];
        }
        parsed.error = setter->second(o, *value);
        if (!parsed.error.empty()) return parsed;
    }
    return parsed;
}

// The defaults and limits in this text are typed by hand. A change to setters() or to the 200
// held-out machines in runEstimateCommand has to be repeated here. The raw string prints its
// spaces and line breaks as they stand.
std::string estimateUsageText() {
    return R"(Usage: velmorantix estimate --games N --big B --regular R
                            [--threes K] [--fours K] [--fives K] [--cherries K]
                            [--machine-type 1|2|3|unknown] [--prior W1,W2,W3,W4,W5,W6]
                            [--player demo|manual] [--json]
       velmorantix estimate make-table [--player demo|manual] [--table FILE]
       velmorantix estimate calibrate [--player demo|manual] [--held-out J]

The setting a machine is on, from what was seen at it: the posterior of each setting (and
machine type, when it is not known), the payout ratio each gives, the ratio to expect and the
settings that hold 90% of the posterior. The likelihoods come from simulated days of the game's
own program, kept as a table in $XDG_CACHE_HOME/velmorantix (~/.cache/velmorantix), made on first
use (72 million games) or by make-table.

Options:
  --games N          games played (at most the table's day, 20000)
  --big B            big bonuses seen (365 medals)
  --regular R        regular bonuses seen (90 medals)
  --threes K         games that paid 3-3-3 (optional, as the next three)
  --fours K          games that paid 4-4-4
  --fives K          games that paid 5-5-5 or 6-6-6
  --cherries K       games that paid one cherry or two
  --machine-type T   1, 2, 3 or unknown (default unknown)
  --prior W,...      the settings' weights before looking, e.g. a hall's mix (default equal)
  --player P         demo: the automatic demonstration (default); manual: a player who does
                     not aim, pressing each key at a random pass
  --json             the same as JSON
  --table FILE       this table in place of the cached one (make-table: where to write it)
  --table-machines M, --table-games D
                     the table's size: M days of D games a cell (default 200 and 20000)
  --threads T        threads for making the table (default: one per core)
  --held-out J       calibrate: held-out machines a cell (default 200)
  --help             show this text

Exit status: 0 done; 2 bad arguments or counts, or a table that cannot be read or written.
)";
}

// Needs games, big and regular to be set, and at least one candidate, because best is read without
// a check.
void writeEstimate(std::ostream& out, const EstimateOptions& o, const analysis::SettingEstimate& e,
                   long long windows) {
    const bool typeKnown = o.machineTypes.size() == 1;
    out << "Observed " << *o.games << " games: " << *o.big << " big, " << *o.regular << " regular";
    for (int k = 0; k < kGroups; ++k)
        if (o.smallWins[static_cast<std::size_t>(k)])
            out << ", " << *o.smallWins[static_cast<std::size_t>(k)] << " "
                << analysis::smallWinGroupName(k);
    out << (typeKnown ? "; machine type " + std::to_string(o.machineTypes.front())
                      : std::string("; machine type unknown"))
        << "; " << sim::playerName(o.table.player) << " player.\n\n";
    out << "| type | setting | prior | posterior | payout ratio |\n| --- | --- | --- | --- | --- "
           "|\n";
    for (const analysis::CandidateSetting& c : e.candidates) {
        out << "| " << c.cell.machineType << " | " << c.cell.setting << " | " << percent(c.prior)
            << " | " << percent(c.posterior) << " | " << percent(c.ratio) << " |\n";
    }
    // max_element returns the first of equal values, so a tie goes to the candidate listed first.
    const auto best =
        std::max_element(e.candidates.begin(), e.candidates.end(),
                         [](const auto& a, const auto& b) { return a.posterior < b.posterior; });
    out << "\nMost likely " << cellName(best->cell, typeKnown) << " (" << percent(best->posterior)
        << "). 90% sure: ";
    // The likely cells in the table's order, which reads better than by posterior.
    std::vector<sim::Cell> likely = e.likelySet;
    // One number orders by type and then by setting, as settings stay below 10: type 1 setting 6
    // gives 16 and comes before type 2 setting 1 with 21.
    std::sort(likely.begin(), likely.end(), [](const sim::Cell& a, const sim::Cell& b) {
        return a.machineType * 10 + a.setting < b.machineType * 10 + b.setting;
    });
    // With a known type the word is written once before the list; otherwise cellName repeats type
    // and setting in each item.
    out << (typeKnown ? (likely.size() == 1 ? "setting " : "settings ") : "");
    for (std::size_t i = 0; i < likely.size(); ++i) {
        // Three settings read "4, 5 or 6". The test for i == 0 comes first, so a single cell gets
        // no " or ".
        out << (i == 0                   ? ""
                : i + 1 == likely.size() ? " or "
                                         : ", ")
            << (typeKnown ? std::to_string(likely[i].setting) : cellName(likely[i], false));
    }
    out << " (" << percent(e.likelySetPosterior) << "). Expected payout ratio "
        << percent(e.expectedRatio) << "; chance the machine pays out more than it takes in "
        << percent(e.chanceAhead) << ".\nLikelihoods from " << windows << " windows of " << *o.games
        << " games a setting, on " << o.table.machines << " simulated days of " << o.table.games
        << " games.\n";
}

// Needs the same options set as writeEstimate. Strings are written without escaping, so group and
// player names must hold no quotes or backslashes.
void writeEstimateJson(std::ostream& out, const EstimateOptions& o,
                       const analysis::SettingEstimate& e) {
    char number[64];
    // The buffer is shared by all calls, so each returns its own string; several calls stand in
    // one output chain and would otherwise overwrite one another. 0.25 becomes 0.250000.
    const auto fixed = [&](double x) {
        std::snprintf(number, sizeof number, "%.6f", x);
        return std::string(number);
    };
    out << "{\"games\":" << *o.games << ",\"big\":" << *o.big << ",\"regular\":" << *o.regular
        << ",\"small_wins\":{";
    // Groups without a count are skipped, so k == 0 cannot tell whether a comma is due; first
    // turns false only after something is written.
    bool first = true;
    for (int k = 0; k < kGroups; ++k) {
        if (!o.smallWins[static_cast<std::size_t>(k)]) continue;
        out << (first ? "" : ",") << "\"" << analysis::smallWinGroupName(k)
            << "\":" << *o.smallWins[static_cast<std::size_t>(k)];
        first = false;
    }
    // A known type is written as a number and an unknown one as the string "unknown", so a reader
    // of the JSON must accept both.
    out << "},\"machine_type\":"
        << (o.machineTypes.size() == 1 ? std::to_string(o.machineTypes.front())
                                       : std::string("\"unknown\""))
        << ",\"player\":\"" << sim::playerName(o.table.player) << "\",\"candidates\":[";
    for (std::size_t i = 0; i < e.candidates.size(); ++i) {
        const analysis::CandidateSetting& c = e.candidates[i];
        out << (i == 0 ? "" : ",") << "{\"type\":" << c.cell.machineType
            << ",\"setting\":" << c.cell.setting << ",\"prior\":" << fixed(c.prior)
            << ",\"posterior\":" << fixed(c.posterior) << ",\"payout_ratio\":" << fixed(c.ratio)
            << "}";
    }
    out << "],\"expected_payout_ratio\":" << fixed(e.expectedRatio)
        << ",\"chance_ahead\":" << fixed(e.chanceAhead)
        << ",\"likely_90\":{\"posterior\":" << fixed(e.likelySetPosterior) << ",\"cells\":[";
    // These cells keep the order of the estimate; only the text report sorts them.
    for (std::size_t i = 0; i < e.likelySet.size(); ++i) {
        out << (i == 0 ? "" : ",") << "{\"type\":" << e.likelySet[i].machineType
            << ",\"setting\":" << e.likelySet[i].setting << "}";
    }
    out << "]},\"far_from_every_day\":" << (e.farFromEveryDay ? "true" : "false") << "}\n";
}

int runEstimateCommand(const std::vector<std::string>& arguments, std::ostream& out,
                       std::ostream& err) {
    std::string action;
    std::vector<std::string> rest = arguments;
    // The action word counts only as the first argument. Without one, action stays empty and the
    // run is an estimate.
    if (!rest.empty() && (rest.front() == "make-table" || rest.front() == "calibrate")) {
        action = rest.front();
        rest.erase(rest.begin());
    }
    // --held-out belongs to calibrate alone.
    int heldOut = 200;
    if (action == "calibrate") {
        // This has to happen before parseEstimateArguments, whose setters have no --held-out and
        // would refuse it. The bound i + 1 makes sure a value follows the name.
        for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
            if (rest[i] != "--held-out") continue;
            const auto value = wholeNumber(rest[i + 1], 1, 100000);
            if (!value) {
                err << "velmorantix: "
                    << bad("--held-out", "a whole number from 1 to 100000", rest[i + 1]) << "\n";
                return 2;
            }
            heldOut = static_cast<int>(*value);
            // Name and value go together, leaving only options the parser knows. The loop must
            // then end, because erasing shifts the later arguments.
            rest.erase(rest.begin() + static_cast<long>(i),
                       rest.begin() + static_cast<long>(i) + 2);
            break;
        }
    }
    const ParsedEstimate parsed = parseEstimateArguments(rest);
    if (!parsed.error.empty()) {
        err << "velmorantix: " << parsed.error << "\nTry 'velmorantix estimate --help'.\n";
        return 2;
    }
    // Help is tested before the action and before the counts, so "make-table --help" prints the
    // text and starts no simulation.
    if (parsed.options.help) {
        out << estimateUsageText();
        return 0;
    }
    if (action == "make-table") return runMakeTable(parsed.options, err);
    if (action == "calibrate") return runCalibrate(parsed.options, heldOut, out, err);
    return runEstimate(parsed.options, out, err);
}

}  // namespace velmo
