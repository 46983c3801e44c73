// The estimate command: its arguments, the table from the cache (made on first use), the
// posterior, and the making and calibration of the table.
#include "commands/estimate_command.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "analysis/calibration.h"
#include "platform/bounded_input.h"
#include "platform/output_file.h"
#include "platform/shown_text.h"
#include "session/option_table.h"
#include "sim/usable_cores.h"

namespace velmo {
namespace {

using analysis::kGroups;

constexpr long long kMostCount = 1'000'000'000LL;
// A table's longest line lists a day's bonus games: at most 200000 of seven bytes.
constexpr std::size_t kTableLineBytes = 2u << 20;

// Six weights, one a setting, not all 0: "1,1,1,1,1,1" or a hall's mix like "30,30,20,10,5,5".
std::optional<std::array<double, 6>> weights(const std::string& text) {
    std::array<double, 6> w{};
    std::istringstream in(text);
    std::string item;
    std::size_t i = 0;
    double total = 0;
    while (std::getline(in, item, ',')) {
        if (i == 6 || item.empty()) return std::nullopt;
        double value = 0;
        const auto result = std::from_chars(item.data(), item.data() + item.size(), value);
        if (result.ec != std::errc{} || result.ptr != item.data() + item.size() || !(value >= 0) ||
            value > 1e9)
            return std::nullopt;
        w[i++] = value;
        total += value;
    }
    if (i != 6 || total <= 0) return std::nullopt;
    return w;
}

using Setter = OptionSetter<EstimateOptions>;

Setter count(std::optional<int> EstimateOptions::*field) {
    return numberOption(field, 0, kMostCount, "a count, 0 or more");
}

Setter smallWin(int group) {
    return [=](EstimateOptions& o, const std::string& name, const std::string& v) {
        const auto value = wholeNumber(v, 0, kMostCount);
        if (!value) return badValue(name, "a count, 0 or more", v);
        o.smallWins[static_cast<std::size_t>(group)] = static_cast<int>(*value);
        return std::string();
    };
}

const OptionTable<EstimateOptions>& optionTable() {
    static const OptionTable<EstimateOptions> table = {
        {"--games", "N", Front::both, "games played (at most the table's day, 20000)",
         numberOption(&EstimateOptions::games, 1, kMostCount, "the games played, 1 or more")},
        {"--big", "B", Front::both, "big bonuses seen (365 medals)", count(&EstimateOptions::big)},
        {"--regular", "R", Front::both, "regular bonuses seen (90 medals)",
         count(&EstimateOptions::regular)},
        {"--threes", "K", Front::both, "games that paid 3-3-3 (this and the next three optional)",
         smallWin(analysis::kThreesGroup)},
        {"--fours", "K", Front::both, "games that paid 4-4-4", smallWin(analysis::kFoursGroup)},
        {"--fives", "K", Front::both, "games that paid 5-5-5 or 6-6-6",
         smallWin(analysis::kFivesGroup)},
        {"--cherries", "K", Front::both, "games that paid one cherry or two",
         smallWin(analysis::kCherriesGroup)},
        {"--machine-type", "T", Front::both, "1, 2, 3 or unknown (default unknown)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             if (v == "unknown") {
                 o.machineTypes = {1, 2, 3};
                 return std::string();
             }
             const auto value = wholeNumber(v, 1, 3);
             if (!value) return badValue(name, "1, 2, 3 or unknown", v);
             o.machineTypes = {static_cast<int>(*value)};
             return std::string();
         }},
        {"--prior", "W1,...,W6", Front::both,
         "the settings' weights before looking, e.g. a hall's mix (default equal)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             const auto w = weights(v);
             if (!w) return badValue(name, "six weights 0 or more, not all 0, like 1,1,1,1,1,1", v);
             o.prior = *w;
             return std::string();
         }},
        {"--player", "P", Front::both,
         "demo: the automatic demonstration (default); manual: a player who does not aim, "
         "pressing each key at a random pass",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             // The tables and their calibration are made for these two players only.
             const auto player = sim::playerNamed(v);
             if (!player || (*player != sim::Player::demo && *player != sim::Player::manual))
                 return badValue(name, "demo or manual", v);
             o.table.player = *player;
             return std::string();
         }},
        {"--json", nullptr, Front::both, "the same as JSON", switchedOn(&EstimateOptions::json)},
        {"--table", "FILE", Front::both,
         "this table in place of the cached one (make-table: where to write it)",
         [](EstimateOptions& o, const std::string& name, const std::string& v) {
             if (v.empty()) return name + " wants a file name";
             o.tableFile = v;
             return std::string();
         }},
        {"--table-machines", "M", Front::both, "the table's days a cell (default 200)",
         numberOption(&EstimateOptions::tableMachines, 2, 1000, "a whole number from 2 to 1000")},
        {"--table-games", "D", Front::both, "the games of each of the table's days (default 20000)",
         numberOption(&EstimateOptions::tableGames, 1000, 200000,
                      "a whole number from 1000 to 200000")},
        {"--threads", "T", Front::both, "threads for making the table (default: one per core)",
         numberOption(&EstimateOptions::threads, 1, 1024, "a whole number from 1 to 1024")},
        {"--held-out", "J", Front::both, "calibrate: held-out machines a cell (default 200)",
         numberOption(&EstimateOptions::heldOut, 1, 100000, "a whole number from 1 to 100000")},
        {"--help", nullptr, Front::both, "show this text", switchedOn(&EstimateOptions::help)},
    };
    return table;
}

const char* kDescription =
    "The setting a machine is on, from what was seen at it: the posterior of each setting (and "
    "machine type, when it is not known), the payout ratio each gives, the ratio to expect and "
    "the settings that hold 90% of the posterior. The likelihoods come from simulated days of "
    "the game's own program, kept as a table in $XDG_CACHE_HOME/velmorantix "
    "(~/.cache/velmorantix), made on first use (72 million games) or by make-table; calibrate "
    "measures on held-out machines how often what it states comes true.";

const std::vector<HelpRow>& exitStatuses() {
    static const std::vector<HelpRow> rows = {
        {"0", "done"},
        {"2", "bad arguments or counts, or a table that cannot be read or written"},
    };
    return rows;
}

int threadCount(const EstimateOptions& o) {
    if (o.threads > 0) return o.threads;
    return sim::usableCores();
}

std::string percent(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100 * x);
    return text;
}

std::string cellName(const sim::Cell& cell, bool typeKnown) {
    return typeKnown ? "setting " + std::to_string(cell.setting)
                     : "type " + std::to_string(cell.machineType) + " setting " +
                           std::to_string(cell.setting);
}

// The table's file, made ready before the table is made, so that a long run does not end in a
// file that cannot be written. Its folder is made when missing (the cache's).
std::string openTableFile(const std::string& path, OutputFile& file) {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string problem = file.open(path);
    return problem.empty() ? "" : "cannot write the likelihood table " + path + ": " + problem;
}

// Written whole or not at all, so a run stopped halfway leaves no half table to be read.
bool saveTable(const analysis::LikelihoodTable& table, OutputFile& file, std::ostream& err) {
    writeLikelihoodTable(file.stream(), table);
    if (const std::string problem = file.close(); !problem.empty()) {
        err << "velmorantix: cannot write the likelihood table " << file.path() << ": " << problem
            << "\n";
        return false;
    }
    return true;
}

analysis::LikelihoodTable makeTable(const EstimateOptions& o, std::ostream& err) {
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

// The table of `file` when it is whole and current; else nullopt and the problem, naming it.
std::optional<analysis::LikelihoodTable> readTable(BoundedInput& file, const std::string& name,
                                                   std::string& problem) {
    if (!file.openError().empty()) {
        problem = "cannot read the likelihood table " + name + ": " + file.openError();
        return std::nullopt;
    }
    std::string why;
    auto table = analysis::readLikelihoodTable(file.stream(), &why);
    if (!file.failure().empty()) {
        problem = "cannot read the likelihood table " + name + ": " + file.failure();
        return std::nullopt;
    }
    if (table && analysis::madeByThisProgram(*table)) return table;
    if (table) why = " was made by a program that plays otherwise";
    problem = "the likelihood table " + name + why;
    return std::nullopt;
}

// The table named by --table, or the cached one of the asked size, made when missing.
std::optional<analysis::LikelihoodTable> loadTable(const EstimateOptions& o, std::ostream& err) {
    const std::string path = o.tableFile.empty() ? analysis::cachedTablePath(o.table) : o.tableFile;
    BoundedInput file(path, {kTableLineBytes, 0});
    if (!file.missing() || !o.tableFile.empty()) {
        std::string problem;
        auto table = readTable(file, shownText(path), problem);
        if (table) return table;
        // A table named on the command line is the user's: it is reported, not replaced.
        if (!o.tableFile.empty()) {
            err << "velmorantix: " << problem << "\n";
            return std::nullopt;
        }
        err << "velmorantix: " << problem << "; making it again\n";
    }
    OutputFile cache;
    const std::string problem = openTableFile(path, cache);
    if (!problem.empty()) err << "velmorantix: " << problem << "\n";
    analysis::LikelihoodTable table = makeTable(o, err);
    if (problem.empty() && saveTable(table, cache, err))
        err << "velmorantix: kept in " << path << "\n";
    return table;
}

std::string checkEstimate(const EstimateOptions& o) {
    if (!o.games || !o.big || !o.regular)
        return "estimate needs --games, --big and --regular: the games played and the bonuses seen";
    return "";
}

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
    if (const std::string error =
            analysis::checkObservation(obs, analysis::longestObservation(*table));
        !error.empty()) {
        err << "velmorantix: " << error << "\n";
        return 2;
    }
    const analysis::LikelihoodModel model(*table, obs.games);
    analysis::EstimateQuestion question;
    question.observed = obs;
    question.machineTypes = o.machineTypes;
    question.settingWeights = o.prior;
    const analysis::SettingEstimate estimate = analysis::estimateSetting(model, *table, question);
    if (estimate.farFromEveryDay) {
        err << "velmorantix: warning: no simulated day of " << obs.games
            << " games came near these counts; the posterior rests on the far tails and says "
               "little\n";
    }
    EstimateOptions shown = o;
    shown.table = table->size;
    if (o.json) {
        writeEstimateJson(out, shown, estimate);
    } else {
        writeEstimate(out, shown, estimate, model.bonusCounts(o.machineTypes.front(), 1).windows());
    }
    return 0;
}

int runMakeTable(const EstimateOptions& o, std::ostream& err) {
    const std::string path = o.tableFile.empty() ? analysis::cachedTablePath(o.table) : o.tableFile;
    OutputFile file;
    if (const std::string problem = openTableFile(path, file); !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        return 2;
    }
    const analysis::LikelihoodTable table = makeTable(o, err);
    if (!saveTable(table, file, err)) return 2;
    err << "velmorantix: kept in " << path << "\n";
    return 0;
}

int runCalibrate(const EstimateOptions& o, std::ostream& out, std::ostream& err) {
    const auto table = loadTable(o, err);
    if (!table) return 2;
    analysis::CalibrationPlan plan;
    plan.machines = o.heldOut;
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

ParsedEstimate parseEstimateArguments(const std::vector<std::string>& arguments) {
    ParsedEstimate parsed;
    std::vector<const OptionEntry<EstimateOptions>*> given;
    parsed.error = parseOptions(optionTable(), arguments, parsed.options, given, "estimate: ");
    parsed.options.table.machines = parsed.options.tableMachines;
    parsed.options.table.games = parsed.options.tableGames;
    return parsed;
}

std::string estimateUsageText() {
    std::ostringstream out;
    out << "Usage: velmorantix estimate --games N --big B --regular R [options]\n"
           "       velmorantix estimate make-table [--player P] [--table FILE]\n"
           "       velmorantix estimate calibrate [--player P] [--held-out J]\n\n";
    helpParagraph(out, kDescription);
    helpRows(out, "Options", optionRows(optionTable(), Front::both));
    helpRows(out, "Exit status", exitStatuses());
    return out.str();
}

std::string estimateManSection() {
    std::ostringstream out;
    out << ".SH ESTIMATE\n.B velmorantix estimate\n\\-\\-games \\fIN\\fR \\-\\-big "
           "\\fIB\\fR \\-\\-regular \\fIR\\fR [\\fIoptions\\fR]\n.br\n"
           ".B velmorantix estimate make-table\n[\\fIoptions\\fR]\n.br\n"
           ".B velmorantix estimate calibrate\n[\\fIoptions\\fR]\n.PP\n"
        << troff(kDescription) << '\n';
    manOptions(out, "Options of estimate", optionTable(), Front::both);
    manSubsectionRows(out, "Exit status of estimate", exitStatuses());
    return out.str();
}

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
    const auto best =
        std::max_element(e.candidates.begin(), e.candidates.end(),
                         [](const auto& a, const auto& b) { return a.posterior < b.posterior; });
    out << "\nMost likely " << cellName(best->cell, typeKnown) << " (" << percent(best->posterior)
        << "). 90% sure: ";
    // The likely cells in the table's order, which reads better than by posterior.
    std::vector<sim::Cell> likely = e.likelySet;
    std::sort(likely.begin(), likely.end(), [](const sim::Cell& a, const sim::Cell& b) {
        return a.machineType * 10 + a.setting < b.machineType * 10 + b.setting;
    });
    out << (typeKnown ? (likely.size() == 1 ? "setting " : "settings ") : "");
    for (std::size_t i = 0; i < likely.size(); ++i) {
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

void writeEstimateJson(std::ostream& out, const EstimateOptions& o,
                       const analysis::SettingEstimate& e) {
    char number[64];
    const auto fixed = [&](double x) {
        std::snprintf(number, sizeof number, "%.6f", x);
        return std::string(number);
    };
    out << "{\"games\":" << *o.games << ",\"big\":" << *o.big << ",\"regular\":" << *o.regular
        << ",\"small_wins\":{";
    bool first = true;
    for (int k = 0; k < kGroups; ++k) {
        if (!o.smallWins[static_cast<std::size_t>(k)]) continue;
        out << (first ? "" : ",") << "\"" << analysis::smallWinGroupName(k)
            << "\":" << *o.smallWins[static_cast<std::size_t>(k)];
        first = false;
    }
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
    if (!rest.empty() && (rest.front() == "make-table" || rest.front() == "calibrate")) {
        action = rest.front();
        rest.erase(rest.begin());
    }
    const ParsedEstimate parsed = parseEstimateArguments(rest);
    if (!parsed.error.empty()) {
        err << "velmorantix: " << parsed.error << "\nTry 'velmorantix estimate --help'.\n";
        return 2;
    }
    if (parsed.options.help) {
        out << estimateUsageText();
        return 0;
    }
    if (action == "make-table") return runMakeTable(parsed.options, err);
    if (action == "calibrate") return runCalibrate(parsed.options, out, err);
    return runEstimate(parsed.options, out, err);
}

}  // namespace velmo
