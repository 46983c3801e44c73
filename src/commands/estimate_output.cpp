// What estimate prints: the posterior as a Markdown table and a paragraph, or as JSON, and the
// games that tell two settings apart.
#include <algorithm>
#include <cstdio>

#include "commands/estimate_command.h"

namespace velmo {
namespace {

using analysis::kGroups;

// Formats finished estimates and comparisons for the terminal or for programs; nothing is
// estimated here. The estimate writers add up the observed days, then print the players assumed,
// the candidates and the likely set, and the compare writers print one entry per machine type with
// the lengths tried. The text forms show shares as percentages with one decimal, the JSON forms as
// plain fractions with six. Both estimate writers read the first day directly, so they need at
// least one day.
std::string percent(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100 * x);
    return text;
}

// Shares are rounded one by one, so they need not add up to exactly 1: three of a third print as
// 0.333333 each.
std::string fixed(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", x);
    return text;
}

// The type is left out when only one was asked for, as it is then the same for every cell.
std::string cellName(const sim::Cell& cell, bool typeKnown) {
    return typeKnown ? "setting " + std::to_string(cell.setting)
                     : "type " + std::to_string(cell.machineType) + " setting " +
                           std::to_string(cell.setting);
}

// "manual player" or "players assumed: manual and skilled, equally likely".
std::string playersLine(const EstimateOptions& o) {
    const auto players = assumedPlayers(o);
    // A single player is named from o.table.player and not from the list, so the table's player
    // has to be set before anything is written.
    if (players.size() == 1) return std::string(sim::playerName(o.table.player)) + " player";
    // Weights are relative, so they are divided by their sum: weights 1 and 1 each print as 50.0%.
    double total = 0;
    for (const auto& p : players) total += p.second;
    std::string line = "players assumed:";
    for (std::size_t i = 0; i < players.size(); ++i)
        line += std::string(i == 0 ? " " : ", ") + sim::playerName(players[i].first) + " " +
                percent(players[i].second / total);
    return line;
}

// Games and bonuses are summed over all days, but small wins are taken from the first day alone,
// and are marked so when there are more days. The line is left open, without a full stop or line
// end, for writeEstimate to carry on.
void writeDays(std::ostream& out, const std::vector<analysis::Observation>& days) {
    long long games = 0, big = 0, regular = 0;
    for (const analysis::Observation& d : days) {
        games += d.games;
        big += d.big;
        regular += d.regular;
    }
    out << "Observed " << (days.size() > 1 ? std::to_string(days.size()) + " days, " : "") << games
        << " games: " << big << " big, " << regular << " regular";
    // A group is printed when its count was given, even if that count is 0; a group nobody counted
    // is left out.
    for (int k = 0; k < kGroups; ++k)
        if (days.front().smallWins[static_cast<std::size_t>(k)])
            out << ", " << *days.front().smallWins[static_cast<std::size_t>(k)] << " "
                << analysis::smallWinGroupName(k) << (days.size() > 1 ? " (first day)" : "");
}

}  // namespace

void writeEstimate(std::ostream& out, const EstimateOptions& o,
                   const std::vector<analysis::Observation>& days,
                   const analysis::SettingEstimate& e, long long windows) {
    const bool typeKnown = o.machineTypes.size() == 1;
    writeDays(out, days);
    out << (typeKnown ? "; machine type " + std::to_string(o.machineTypes.front())
                      : std::string("; machine type unknown"))
        << "; " << playersLine(o) << ".\n\n";
    out << "| type | setting | prior | posterior | payout ratio |\n| --- | --- | --- | --- | --- "
           "|\n";
    for (const analysis::CandidateSetting& c : e.candidates) {
        out << "| " << c.cell.machineType << " | " << c.cell.setting << " | " << percent(c.prior)
            << " | " << percent(c.posterior) << " | " << percent(c.ratio) << " |\n";
    }
    // On equal posteriors max_element gives the first, so the earlier candidate is named. The
    // result is dereferenced below, so the candidates must not be empty.
    const auto best =
        std::max_element(e.candidates.begin(), e.candidates.end(),
                         [](const auto& a, const auto& b) { return a.posterior < b.posterior; });
    out << "\nMost likely " << cellName(best->cell, typeKnown) << " (" << percent(best->posterior)
        << "). 90% sure: ";
    // The likely cells in the table's order, which reads better than by posterior.
    std::vector<sim::Cell> likely = e.likelySet;
    std::sort(likely.begin(), likely.end(), [](const sim::Cell& a, const sim::Cell& b) {
        // Type and setting make one sort key: type 1 setting 6 is 16 and comes before type 2
        // setting 1, which is 21. This holds while settings stay below 10.
        return a.machineType * 10 + a.setting < b.machineType * 10 + b.setting;
    });
    // With the type known the word is said once and bare numbers follow, as in "settings 4, 5 or
    // 6". Otherwise each cell brings its own full name from cellName.
    out << (typeKnown ? (likely.size() == 1 ? "setting " : "settings ") : "");
    for (std::size_t i = 0; i < likely.size(); ++i) {
        out << (i == 0                   ? ""
                : i + 1 == likely.size() ? " or "
                                         : ", ")
            << (typeKnown ? std::to_string(likely[i].setting) : cellName(likely[i], false));
    }
    // The set's real posterior is printed beside the fixed "90% sure", since whole cells need not
    // add up to exactly 90%. The window length is the first day's games, which is why the text
    // says so when there are several days.
    out << " (" << percent(e.likelySetPosterior) << "). Expected payout ratio "
        << percent(e.expectedRatio) << "; chance the machine pays out more than it takes in "
        << percent(e.chanceAhead) << ".\nLikelihoods from " << windows << " windows of "
        << days.front().games << " games a setting" << (days.size() > 1 ? " (the first day's)" : "")
        << ", on " << o.table.machines << " simulated days of " << o.table.games << " games"
        << (assumedPlayers(o).size() > 1 ? " a player" : "") << ".\n";
}

void writeEstimateJson(std::ostream& out, const EstimateOptions& o,
                       const std::vector<analysis::Observation>& days,
                       const analysis::SettingEstimate& e) {
    // The totals over all days go at the top level; each day's own counts follow in the "days"
    // array.
    long long games = 0, big = 0, regular = 0;
    for (const analysis::Observation& d : days) {
        games += d.games;
        big += d.big;
        regular += d.regular;
    }
    out << "{\"games\":" << games << ",\"big\":" << big << ",\"regular\":" << regular
        << ",\"small_wins\":{";
    // A flag and not k decides the comma, because groups without a count are skipped: if group 0
    // is missing, group 1 must still be written without a comma before it.
    bool first = true;
    for (int k = 0; k < kGroups; ++k) {
        if (!days.front().smallWins[static_cast<std::size_t>(k)]) continue;
        out << (first ? "" : ",") << "\"" << analysis::smallWinGroupName(k)
            << "\":" << *days.front().smallWins[static_cast<std::size_t>(k)];
        first = false;
    }
    out << "},\"days\":[";
    for (std::size_t d = 0; d < days.size(); ++d)
        out << (d == 0 ? "" : ",") << "{\"games\":" << days[d].games << ",\"big\":" << days[d].big
            << ",\"regular\":" << days[d].regular << "}";
    // A number when one type was asked for, the string "unknown" otherwise, so a reader of this
    // JSON has to accept both.
    out << "],\"machine_type\":"
        << (o.machineTypes.size() == 1 ? std::to_string(o.machineTypes.front())
                                       : std::string("\"unknown\""));
    const auto players = assumedPlayers(o);
    double total = 0;
    for (const auto& p : players) total += p.second;
    // With several players this field says "any" and the "players" array tells who they are, with
    // weights divided by their sum.
    out << ",\"player\":\""
        << (players.size() > 1 ? std::string("any") : std::string(sim::playerName(o.table.player)))
        << "\",\"players\":[";
    for (std::size_t i = 0; i < players.size(); ++i)
        out << (i == 0 ? "" : ",") << "{\"player\":\""
            << sim::playerName(players.size() > 1 ? players[i].first : o.table.player)
            << "\",\"weight\":" << fixed(players[i].second / total) << "}";
    out << "],\"candidates\":[";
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
    // The cells keep the order of e.likelySet here, while writeEstimate sorts a copy for its
    // sentence.
    for (std::size_t i = 0; i < e.likelySet.size(); ++i) {
        out << (i == 0 ? "" : ",") << "{\"type\":" << e.likelySet[i].machineType
            << ",\"setting\":" << e.likelySet[i].setting << "}";
    }
    // This flag is given in the JSON alone; writeEstimate does not print it.
    out << "]},\"far_from_every_day\":" << (e.farFromEveryDay ? "true" : "false") << "}\n";
}

// A space in `players` tells a list from a single name: "manual" becomes "manual player", and
// anything with a space is put after "players assumed: ".
void writeCompare(std::ostream& out, const std::string& players,
                  const std::vector<analysis::TellingApart>& answers, int machines) {
    for (const analysis::TellingApart& a : answers) {
        out << "Type " << a.machineType << ", settings " << a.lower << " and " << a.upper << " ("
            << (players.find(' ') == std::string::npos ? players + " player"
                                                       : "players assumed: " + players)
            << "): ";
        // A count of 0 or less means that no length tried was enough. The last length tried is
        // then given as the lower bound, so `tried` must not be empty and must end with the
        // longest.
        if (a.games > 0) {
            out << a.games << " games tell them apart";
        } else {
            out << "more than " << a.tried.back().games << " games are needed to tell them apart";
        }
        // The 90% is fixed text here, while writeCompareJson prints analysis::kToldApart, so a
        // change to that constant has to be carried over to this sentence.
        out << " (each setting's own posterior the higher in 90% of windows of " << machines
            << " held-out machines a setting).\n\n| games | setting " << a.lower
            << " told right | setting " << a.upper << " told right |\n| --- | --- | --- |\n";
        for (const analysis::ApartLength& t : a.tried)
            out << "| " << t.games << " | " << percent(t.lowerRight) << " | "
                << percent(t.upperRight) << " |\n";
        // The empty line ends this type's Markdown table, so that the next type's sentence is not
        // taken as one more row.
        out << "\n";
    }
}

void writeCompareJson(std::ostream& out, const std::string& players,
                      const std::vector<analysis::TellingApart>& answers, int machines) {
    out << "{\"players\":\"" << players << "\",\"held_out_machines\":" << machines
        << ",\"told_apart\":" << fixed(analysis::kToldApart) << ",\"types\":[";
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const analysis::TellingApart& a = answers[i];
        out << (i == 0 ? "" : ",") << "{\"type\":" << a.machineType << ",\"settings\":[" << a.lower
            << "," << a.upper << "],\"games\":";
        // null stands for "no length tried was enough"; the lengths in "tried" are written in
        // either case.
        if (a.games > 0) {
            out << a.games;
        } else {
            out << "null";
        }
        out << ",\"tried\":[";
        for (std::size_t t = 0; t < a.tried.size(); ++t)
            out << (t == 0 ? "" : ",") << "{\"games\":" << a.tried[t].games
                << ",\"lower_right\":" << fixed(a.tried[t].lowerRight)
                << ",\"upper_right\":" << fixed(a.tried[t].upperRight) << "}";
        out << "]}";
    }
    out << "]}\n";
}

}  // namespace velmo
