// Fixed formats, so two runs with the same arguments give the same bytes.
#include "sim/compact_table.h"

#include <string>

#include "sim/small_win_names.h"
#include "sim/text_columns.h"

namespace velmo::sim {
namespace {

// No value means the event did not occur in the cell's games, which is not the same as a rate of
// 0.
std::string oneIn(const std::optional<double>& value) {
    return value ? fixedText(*value, 1) : "never";
}

// Only a gain needs its sign added, since to_string already writes the minus: 120 becomes +120,
// -45 stays -45 and 0 stays 0.
std::string signedMedals(long long medals) {
    return (medals > 0 ? "+" : "") + std::to_string(medals);
}

// The interval is the ratio plus or minus the same margin, so one margin says it all.
std::string ratioText(const CellSummary& s) {
    if (!s.ratioInterval) return fixedText(100.0 * s.ratio, 2) + "%";
    // The upper end minus the ratio is the margin: a ratio of 0.98 with an upper end of 0.99 reads
    // 98.00 ± 1.00%.
    const double margin = (*s.ratioInterval)[1] - s.ratio;
    return fixedText(100.0 * s.ratio, 2) + " ± " + fixedText(100.0 * margin, 2) + "%";
}

// "pass", or FAIL with the stretches over their limit; unmeasured stretches say nothing here.
std::string typeTestVerdict(const CellSummary& s) {
    // Each failed stretch brings its own leading space, so the text can follow FAIL directly, as
    // in "FAIL 400 6000".
    std::string failed;
    for (const StretchFigure& figure : s.stretches) {
        if (figure.measured && !figure.withinLimit) failed += " " + std::to_string(figure.games);
    }
    // An empty failure list also results when nothing was measured, so that case is told apart
    // here and shown as "-" instead of a pass.
    bool anyMeasured = false;
    for (const StretchFigure& figure : s.stretches) anyMeasured |= figure.measured;
    if (!anyMeasured) return "-";
    return failed.empty() ? "pass" : "FAIL" + failed;
}

std::vector<std::string> cellColumns(const CellSummary& s) {
    return {std::to_string(s.cell.machineType), std::to_string(s.cell.setting)};
}

// The row is taken by value and extended, so the caller's own vector is left as it was.
std::vector<std::string> with(std::vector<std::string> row, const std::vector<std::string>& more) {
    row.insert(row.end(), more.begin(), more.end());
    return row;
}

void writeRatios(std::ostream& out, const std::vector<CellSummary>& cells) {
    TextColumns table({"type", "set", "ratio ± 95%", "big 1 in", "reg 1 in", "ahead", "type test"},
                      {6});
    for (const CellSummary& s : cells) {
        table.addRow(
            with(cellColumns(s), {ratioText(s), oneIn(s.bigOneIn), oneIn(s.regularOneIn),
                                  fixedText(100.0 * s.shareAhead, 1) + "%", typeTestVerdict(s)}));
    }
    table.write(out);
}

void writeSmallWins(std::ostream& out, const std::vector<CellSummary>& cells) {
    std::vector<std::string> head = {"type", "set"};
    // Heads and values both run in the order of the small win kinds; the two loops must keep to it
    // or figures land under the wrong symbol.
    for (int kind = 0; kind < kSmallWinKinds; ++kind) head.push_back(smallWinSymbols(kind));
    TextColumns table(head);
    for (const CellSummary& s : cells) {
        std::vector<std::string> row = cellColumns(s);
        for (const auto& value : s.smallWinOneIn) row.push_back(oneIn(value));
        table.addRow(row);
    }
    table.write(out);
}

// A share is a fraction from 0 to 1, shown as a percentage: 0.25 becomes 25.0%. The dash marks a
// share that could not be worked out, unlike 0.0%, which was measured.
std::string shareText(const std::optional<double>& share) {
    return share ? fixedText(100.0 * *share, 1) + "%" : "-";
}

void writeSwings(std::ostream& out, const std::vector<CellSummary>& cells) {
    std::vector<std::string> head = {"type", "set", "game SD", "VI 90%"};
    // Only the first head says "none in"; the others shorten to "in" and the length, which keeps
    // the columns narrow.
    for (int d = 0; d < kDrySpellCount; ++d)
        head.push_back((d == 0 ? "none in " : "in ") + std::to_string(kDrySpellGames[d]));
    head.push_back("median");
    head.push_back("streak");
    TextColumns table(head);
    // The percentiles are 5, 25, 50, 75 and 95, so the middle index 5 / 2 = 2 is the median. This
    // holds only while the list has an odd length and is symmetric around 50.
    const std::size_t median = kPercentileCount / 2;
    for (const CellSummary& s : cells) {
        std::vector<std::string> row =
            with(cellColumns(s), {fixedText(s.gameDeviation, 2), fixedText(s.volatilityIndex, 2)});
        for (const auto& chance : s.chanceWithoutBonus) row.push_back(shareText(chance));
        const auto& gap = s.gapPercentiles[median];
        // A cell with fewer than two bonuses on any one machine has no gap, and so no median to
        // print.
        row.push_back(gap ? std::to_string(*gap) : "-");
        row.push_back(shareText(s.streakChance));
        table.addRow(row);
    }
    table.write(out);
}

void writeDayPercentiles(std::ostream& out, const std::vector<CellSummary>& cells) {
    std::vector<std::string> head = {"type", "set"};
    for (int p : kPercentiles) head.push_back(std::to_string(p) + "%");
    TextColumns table(head);
    for (const CellSummary& s : cells) {
        std::vector<std::string> row = cellColumns(s);
        for (long long medals : s.dayDifference) row.push_back(signedMedals(medals));
        table.addRow(row);
    }
    table.write(out);
}

// Which stretches of the type test no machine's day was long enough for.
std::string unmeasuredNote(const std::vector<CellSummary>& cells, long long games) {
    std::vector<std::string> names;
    for (int w = 0; w < kStretchCount; ++w) {
        // Only the first cell is asked, which relies on all cells having been run with days of the
        // same length; without cells there is nothing to note.
        if (!cells.empty() && !cells.front().stretches[w].measured)
            names.push_back(std::to_string(kStretchGames[w]));
    }
    // Returning here also guards names.front() below, which needs at least one name.
    if (names.empty()) return "";
    std::string stretches = names.front();
    // The last name is joined with "and", the ones before it with commas: "6000 and 17500", or
    // "400, 6000 and 17500".
    for (std::size_t i = 1; i < names.size(); ++i)
        stretches += (i + 1 == names.size() ? " and " : ", ") + names[i];
    // The note brings its own line break and indent, so the caller can append it to the end of a
    // paragraph, and an empty note leaves no blank line.
    return "\n  " + stretches + " not measured: days of " + std::to_string(games) + " games.";
}

// CSV fields: a number in the same digits as the JSON, or empty.
std::string number(double value) {
    return jsonNumber(value);
}

// A missing figure becomes an empty field, so a spreadsheet does not take it for a zero.
std::string number(const std::optional<double>& value) {
    return value ? jsonNumber(*value) : "";
}

void writeCsvLine(std::ostream& out, const std::vector<std::string>& fields) {
    // Fields are written without quoting, so none may contain a comma, a quote or a line break.
    for (std::size_t i = 0; i < fields.size(); ++i) out << (i ? "," : "") << fields[i];
    out << '\n';
}

// "gaps_1_32" ... "gaps_993_1024", "gaps_over_1024".
std::string gapBinName(int bin) {
    // Bin 0 covers gaps 1 to 32 and bin 31 covers 993 to 1024; the last, bin 32, starts above 32 *
    // 32 = 1024 and has no upper end. These edges match the (g - 1) / kGapBinGames of
    // BonusGaps::histogram.
    if (bin + 1 == kGapBins) return "gaps_over_" + std::to_string(bin * kGapBinGames);
    return "gaps_" + std::to_string(bin * kGapBinGames + 1) + "_" +
           std::to_string((bin + 1) * kGapBinGames);
}

// The names stand in the same order in which csvRow pushes its values. Nothing checks the two
// against each other, so a column added, moved or removed here needs the same change there.
std::vector<std::string> csvHead() {
    std::vector<std::string> head = {
        "player",      "machine_type", "setting",         "machines",        "games",
        "bet",         "paid",         "payout_ratio",    "interval_95_low", "interval_95_high",
        "big_bonuses", "big_one_in",   "regular_bonuses", "regular_one_in"};
    for (int kind = 0; kind < kSmallWinKinds; ++kind)
        head.push_back(std::string(smallWinKey(kind)) + "_one_in");
    for (const char* name :
         {"games_between_bonuses", "longest_without", "machines_ahead", "share_ahead"})
        head.push_back(name);
    // Each stretch takes two neighbouring columns, the ratio and then the verdict, as the loop
    // over the stretches in csvRow does.
    for (int w = 0; w < kStretchCount; ++w) {
        const std::string games = std::to_string(kStretchGames[w]);
        head.push_back("best_" + games + "_ratio");
        head.push_back("best_" + games + "_within_limit");
    }
    head.push_back("game_sd");
    head.push_back("volatility_index_90");
    for (int games : kDrySpellGames) head.push_back("no_bonus_in_" + std::to_string(games));
    for (int p : kPercentiles) head.push_back("day_medals_p" + std::to_string(p));
    for (int p : kPercentiles) head.push_back("gap_p" + std::to_string(p));
    for (const char* name : {"gap_mean", "streak_chance", "memoryless_streak_chance"})
        head.push_back(name);
    for (int bin = 0; bin < kGapBins; ++bin) head.push_back(gapBinName(bin));
    return head;
}

// Every figure pushes exactly one field, empty if it has no value, so all rows have as many fields
// as the head line.
std::vector<std::string> csvRow(const CellSummary& s, Player player) {
    const CellTotals& t = s.totals;
    std::vector<std::string> row = {playerName(player),
                                    std::to_string(s.cell.machineType),
                                    std::to_string(s.cell.setting),
                                    std::to_string(t.machines),
                                    std::to_string(t.games),
                                    std::to_string(t.bet),
                                    std::to_string(t.paid),
                                    number(s.ratio),
                                    s.ratioInterval ? number((*s.ratioInterval)[0]) : "",
                                    s.ratioInterval ? number((*s.ratioInterval)[1]) : "",
                                    std::to_string(t.bigBonuses),
                                    number(s.bigOneIn),
                                    std::to_string(t.regularBonuses),
                                    number(s.regularOneIn)};
    for (const auto& value : s.smallWinOneIn) row.push_back(number(value));
    row.push_back(number(s.meanGamesBetweenBonuses));
    row.push_back(std::to_string(t.longestWithoutBonus));
    row.push_back(std::to_string(t.machinesAhead));
    row.push_back(number(s.shareAhead));
    // Both fields stay empty for an unmeasured stretch, whose default values would otherwise read
    // as a ratio of 0 within the limit.
    for (const StretchFigure& figure : s.stretches) {
        row.push_back(figure.measured ? number(figure.bestRatio) : "");
        row.push_back(figure.measured ? (figure.withinLimit ? "true" : "false") : "");
    }
    row.push_back(number(s.gameDeviation));
    row.push_back(number(s.volatilityIndex));
    for (const auto& chance : s.chanceWithoutBonus) row.push_back(number(chance));
    for (long long medals : s.dayDifference) row.push_back(std::to_string(medals));
    for (const auto& gap : s.gapPercentiles) row.push_back(gap ? std::to_string(*gap) : "");
    row.push_back(number(s.meanGap));
    row.push_back(number(s.streakChance));
    row.push_back(number(s.memorylessStreakChance));
    // The histogram always has kGapBins entries, with zeros for empty bins, so the number of
    // columns does not depend on the gaps seen.
    for (long long count : s.totals.gaps.histogram()) row.push_back(std::to_string(count));
    return row;
}

}  // namespace

void writeCompactTable(std::ostream& out, const TableHeading& heading,
                       const std::vector<CellSummary>& cells) {
    writeHeading(out, heading, cells, "\n");
    out << "Payout ratio with its 95% interval, bonuses, machines ahead at the day's end:\n";
    writeRatios(out, cells);
    out << "\nSmall wins, 1 in N games:\n";
    writeSmallWins(out, cells);
    out << "\nA game's result (pay minus bet): standard deviation and volatility index (90%);\n"
           "share of stretches of 100 to 1000 games without a bonus; the games from a bonus\n"
           "to the next (median), and the chance of the next within 32 games (streak):\n";
    writeSwings(out, cells);
    out << "\nThe day's medal difference: percentiles over the machines:\n";
    writeDayPercentiles(out, cells);
    out << "\nType test: the best payout ratio over any 400, 6000 and 17500 games of a machine\n"
           "must stay within 300%, 150% and 120%; FAIL names the stretches over their limit."
        << unmeasuredNote(cells, heading.games) << "\n";
}

void writeCsv(std::ostream& out, const std::vector<CellSummary>& cells, Player player,
              bool withHead) {
    // Without the head, the rows of a further call can follow those of an earlier one under a
    // single head line.
    if (withHead) writeCsvLine(out, csvHead());
    for (const CellSummary& s : cells) writeCsvLine(out, csvRow(s, player));
}

}  // namespace velmo::sim
