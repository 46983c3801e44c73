// Fixed formats, so two runs with the same arguments give the same bytes.
#include "sim/table_output.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace velmo::sim {
namespace {

// A ratio of 1 means as much paid as bet: 0.97314 gives "97.31%". The table uses it for the payout
// ratio and for both ends of its interval, so the three round alike.
std::string percent(double ratio) {
    return fixedText(100.0 * ratio, 2) + "%";
}

// The value is already the N of "1 in N", so nothing is divided here: 273.07 gives "273.1". An
// empty value becomes "never".
std::string oneInText(const std::optional<double>& value) {
    return value ? fixedText(*value, 1) : "never";
}

// The verdict comes from `withinLimit`, not from the rounded text, so the two can seem to
// disagree: a best ratio of 3.0004 outside its limit prints as "300.0% FAIL". `measured` is tested
// first, so an unmeasured stretch shows neither a ratio nor a verdict.
std::string stretchText(const StretchFigure& figure) {
    if (!figure.measured) return "not measured";
    return fixedText(100.0 * figure.bestRatio, 1) + "% " + (figure.withinLimit ? "pass" : "FAIL");
}

// Seconds since midnight as a clock: 3725 gives "01:02:05". The hours do not wrap at 24, so 90000
// gives "25:00:00". Three ints of at most 11 characters, two colons and the terminator take 36
// bytes, which fit the buffer.
std::string clockOf(int second) {
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60,
                  second % 60);
    return text;
}

std::string percent1(double share) {
    return fixedText(100.0 * share, 1) + "%";
}

// "12 / 40 / 95 / 180 / 420", or "-" without a gap.
std::string gapPercentilesText(const CellSummary& s) {
    // The first percentile answers for all of them: the loop below dereferences each without a
    // test, so they must be filled together or left empty together.
    if (!s.gapPercentiles[0]) return "-";
    std::string text;
    for (const auto& gap : s.gapPercentiles)
        text += (text.empty() ? "" : " / ") + std::to_string(*gap);
    return text;
}

// Cells go out as they are, so a '|' or a line break inside one would upset the columns. {"a",
// "b"} gives "| a | b |".
void writeRow(std::ostream& out, const std::vector<std::string>& cells) {
    out << '|';
    for (const std::string& cell : cells) out << ' ' << cell << " |";
    out << '\n';
}

// The heads stand in the order in which cellRow pushes its figures, and nothing checks one against
// the other. A column added, moved or removed here needs the same change there.
std::vector<std::string> headRow() {
    std::vector<std::string> head = {"type",     "setting", "games",        "bet",
                                     "paid",     "ratio",   "95% interval", "big",
                                     "big 1 in", "regular", "regular 1 in"};
    for (int kind = 0; kind < kSmallWinKinds; ++kind)
        head.push_back(std::string(smallWinName(kind)) + " 1 in");
    for (const char* name : {"games between bonuses", "longest without",
                             "gap 5 / 25 / 50 / 75 / 95%", "streak (memoryless)", "machines ahead"})
        head.push_back(name);
    // Built from the shared constants, so the heads follow a change of stretch or limit: the first
    // reads "best 400 (limit 300%)".
    for (int w = 0; w < kStretchCount; ++w) {
        head.push_back("best " + std::to_string(kStretchGames[w]) + " (limit " +
                       std::to_string(kStretchLimitPercent[w]) + "%)");
    }
    return head;
}

// One cell's figures as text, in headRow's order. A missing figure still pushes a cell ("-" or
// "never"), because a skipped one would shift every later figure under the wrong head.
std::vector<std::string> cellRow(const CellSummary& s) {
    const CellTotals& t = s.totals;
    std::vector<std::string> row = {std::to_string(s.cell.machineType),
                                    std::to_string(s.cell.setting),
                                    std::to_string(t.games),
                                    std::to_string(t.bet),
                                    std::to_string(t.paid),
                                    percent(s.ratio)};
    row.push_back(s.ratioInterval
                      ? percent((*s.ratioInterval)[0]) + " to " + percent((*s.ratioInterval)[1])
                      : "-");
    row.push_back(std::to_string(t.bigBonuses));
    row.push_back(oneInText(s.bigOneIn));
    row.push_back(std::to_string(t.regularBonuses));
    row.push_back(oneInText(s.regularOneIn));
    for (int kind = 0; kind < kSmallWinKinds; ++kind)
        row.push_back(oneInText(s.smallWinOneIn[kind]));
    row.push_back(s.meanGamesBetweenBonuses ? fixedText(*s.meanGamesBetweenBonuses, 1) : "-");
    row.push_back(std::to_string(t.longestWithoutBonus));
    row.push_back(gapPercentilesText(s));
    // The measured chance comes first and the memoryless one in brackets, as in "12.0% (11.3%)".
    // If only the memoryless one is empty it prints as 0.0% here, while the JSON gives null.
    row.push_back(s.streakChance ? percent1(*s.streakChance) + " (" +
                                       percent1(s.memorylessStreakChance.value_or(0.0)) + ")"
                                 : "-");
    row.push_back(fixedText(100.0 * s.shareAhead, 1) + "%");
    for (const StretchFigure& figure : s.stretches) row.push_back(stretchText(figure));
    return row;
}

// The null is bare, without quotes, so a reader gets JSON's own null and not a word.
std::string jsonOptional(const std::optional<double>& value) {
    return value ? jsonNumber(*value) : "null";
}

// The gaps from one bonus to the next: how many, their mean and percentiles, the streaks, and
// the histogram in bins of 32 games, the last for every gap over 1024.
void writeJsonGaps(std::ostream& out, const CellSummary& s) {
    const BonusGaps& gaps = s.totals.gaps;
    out << "{\"gaps\":" << gaps.gaps() << ",\"mean\":" << jsonOptional(s.meanGap)
        << ",\"percentiles\":{";
    // Each percentile is tested by itself here, unlike in the table, and its key is written even
    // when the value is null.
    for (int i = 0; i < kPercentileCount; ++i) {
        const auto& gap = s.gapPercentiles[i];
        out << (i ? "," : "") << "\"p" << kPercentiles[i]
            << "\":" << (gap ? std::to_string(*gap) : "null");
    }
    out << "},\"streak_games\":" << kStreakGames << ",\"streak_chances\":" << gaps.streakChances
        << ",\"streaks\":" << gaps.streaks << ",\"streak_chance\":" << jsonOptional(s.streakChance)
        << ",\"memoryless_streak_chance\":" << jsonOptional(s.memorylessStreakChance)
        << ",\"histogram\":{\"bin_games\":" << kGapBinGames << ",\"counts\":[";
    const auto bins = gaps.histogram();
    for (std::size_t b = 0; b < bins.size(); ++b) out << (b ? "," : "") << bins[b];
    out << "]}}";
}

// The object is put together by hand: each piece of text opens with the comma or bracket that
// closes the piece before, so a field can only be moved together with its punctuation. Missing
// figures become null and keep their keys.
void writeJsonCell(std::ostream& out, const CellSummary& s) {
    const CellTotals& t = s.totals;
    out << "{\"machine_type\":" << s.cell.machineType << ",\"setting\":" << s.cell.setting
        << ",\"machines\":" << t.machines << ",\"games\":" << t.games << ",\"bet\":" << t.bet
        << ",\"paid\":" << t.paid << ",\"payout_ratio\":" << jsonNumber(s.ratio)
        << ",\"interval_95\":";
    if (s.ratioInterval) {
        out << '[' << jsonNumber((*s.ratioInterval)[0]) << ',' << jsonNumber((*s.ratioInterval)[1])
            << ']';
    } else {
        out << "null";
    }
    out << ",\"big_bonuses\":" << t.bigBonuses << ",\"big_one_in\":" << jsonOptional(s.bigOneIn)
        << ",\"regular_bonuses\":" << t.regularBonuses
        << ",\"regular_one_in\":" << jsonOptional(s.regularOneIn) << ",\"small_wins\":{";
    for (int kind = 0; kind < kSmallWinKinds; ++kind) {
        out << (kind ? "," : "") << '"' << smallWinName(kind)
            << "\":{\"games\":" << t.smallWins[kind]
            << ",\"one_in\":" << jsonOptional(s.smallWinOneIn[kind]) << '}';
    }
    out << "},\"games_between_bonuses\":{\"bonuses\":" << t.bonusGaps
        << ",\"mean\":" << jsonOptional(s.meanGamesBetweenBonuses)
        << ",\"longest_without\":" << t.longestWithoutBonus << "},\"bonus_gaps\":";
    // Writes the value of the "bonus_gaps" key that ends the text just above, so nothing may be
    // written between the two.
    writeJsonGaps(out, s);
    out << ",\"machines_ahead\":" << t.machinesAhead
        << ",\"share_ahead\":" << jsonNumber(s.shareAhead) << ",\"best_stretches\":[";
    for (int w = 0; w < kStretchCount; ++w) {
        const StretchFigure& figure = s.stretches[w];
        out << (w ? "," : "") << "{\"games\":" << figure.games
            << ",\"limit\":" << jsonNumber(figure.limitRatio);
        // Both branches write the same two keys and close the stretch's object themselves.
        if (figure.measured) {
            out << ",\"best_ratio\":" << jsonNumber(figure.bestRatio)
                << ",\"within_limit\":" << (figure.withinLimit ? "true" : "false") << '}';
        } else {
            out << ",\"best_ratio\":null,\"within_limit\":null}";
        }
    }
    out << "]}";
}

// Without a player it lists every one in `kPlayers`. The first gets no joint, `Player::perfect`
// gets " and " and the others a comma, so the list reads properly only while `perfect` comes last.
std::string playedBy(const std::optional<Player>& player) {
    if (!player) {
        std::string names;
        for (const Player each : kPlayers)
            names += std::string(each == kPlayers[0]       ? ""
                                 : each == Player::perfect ? " and "
                                                           : ", ") +
                     playerName(each);
        return "played by each player in turn: " + names;
    }
    return std::string("played by ") + playerDescription(*player) + " (" + playerName(*player) +
           ")";
}

// True for an empty list as well: front() is only reached inside the loop, where there is at least
// one cell.
bool sameMachinesEveryCell(const std::vector<CellSummary>& cells) {
    for (const CellSummary& s : cells) {
        if (s.totals.machines != cells.front().totals.machines) return false;
    }
    return true;
}

// "1000, 16855 and 1000 machines a cell of types 1, 2 and 3".
std::string machinesOfEachType(const std::vector<CellSummary>& cells) {
    std::vector<const CellSummary*> types;  // the first cell of each type
    // Each cell is compared only with the last type kept, so the cells must come grouped by type:
    // types 1, 1, 2, 1 would list type 1 twice. The first cell's machine count then stands for its
    // whole type.
    for (const CellSummary& s : cells) {
        if (types.empty() || types.back()->cell.machineType != s.cell.machineType)
            types.push_back(&s);
    }
    std::string counts;
    std::string names;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Three types get "", ", " and " and "; two get "" and " and ". Counts and names share the
        // joint, so they pair up by position.
        const char* joint = i == 0 ? "" : i + 1 == types.size() ? " and " : ", ";
        counts += joint + std::to_string(types[i]->totals.machines);
        names += joint + std::to_string(types[i]->cell.machineType);
    }
    return counts + " machines a cell of types " + names;
}

}  // namespace

// Rounds to the decimals asked for and keeps trailing zeros: 2.5 with 2 decimals gives "2.50".
// Text longer than 63 characters would be cut, not overrun the buffer.
std::string fixedText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Trailing zeros are dropped, so 0.5 stays "0.5". The value must be finite, since JSON has no
// number for infinity or NaN.
std::string jsonNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

void writeHeading(std::ostream& out, const TableHeading& heading,
                  const std::vector<CellSummary>& cells, const char* between) {
    // Only every distinct machine gives the types different numbers: type 2 has 16855.
    const bool eachType = !sameMachinesEveryCell(cells);
    // `heading.machines` is read only when all cells agree; otherwise the counts come from the
    // cells themselves.
    if (eachType)
        out << machinesOfEachType(cells);
    else
        out << heading.machines << (heading.machines == 1 ? " machine" : " machines") << " a cell";
    out << ", " << heading.games << " games each;" << between;
    // Types 1 and 3 repeat after 1000 seconds, so their distinct machines are the first 1000
    // seconds; type 2's are spread over its whole cycle, where "+ i" would not hold.
    const bool typeTwo = std::any_of(cells.begin(), cells.end(),
                                     [](const CellSummary& s) { return s.cell.machineType == 2; });
    // One type 2 cell is enough to change this sentence for the whole table.
    if (heading.everyDistinctMachine && typeTwo) {
        out << "each distinct machine once, at the first second from "
            << clockOf(heading.firstSecond) << " that plays it;";
    } else {
        out << "machine i switched on at " << clockOf(heading.firstSecond) << " + i seconds;";
    }
    // The empty line sets the heading apart from what follows, so Markdown does not take the
    // table's head as more of the paragraph.
    out << between << playedBy(heading.player) << ".\n\n";
}

void writeTable(std::ostream& out, const TableHeading& heading,
                const std::vector<CellSummary>& cells) {
    writeHeading(out, heading, cells, " ");
    const std::vector<std::string> head = headRow();
    writeRow(out, head);
    // Markdown takes the rows for a table only if this rule has as many cells as the head, hence
    // its size is taken from there.
    writeRow(out, std::vector<std::string>(head.size(), "---"));
    for (const CellSummary& cell : cells) writeRow(out, cellRow(cell));
}

void writeJson(std::ostream& out, const TableHeading& heading,
               const std::vector<CellSummary>& cells) {
    // Where the types differ, each cell's own "machines" says how many it has.
    out << '{';
    // Without a single player the key is left out altogether, whereas "machines" below stays and
    // turns null.
    if (heading.player) out << "\"player\":\"" << playerName(*heading.player) << "\",";
    out << "\"machines\":";
    if (sameMachinesEveryCell(cells))
        out << heading.machines;
    else
        out << "null";
    out << ",\"games_per_machine\":" << heading.games << ",\"seed\":" << heading.firstSecond
        << ",\"cells\":[";
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c) out << ',';
        writeJsonCell(out, cells[c]);
    }
    out << "]}\n";
}

}  // namespace velmo::sim
