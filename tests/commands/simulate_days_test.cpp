// simulate --days and --bonuses through the command: the same bytes for any number of threads and
// for shards put together, sums that are the table's figures, and rows that are the trace's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "commands/simulate_command.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using Row = std::map<std::string, std::string>;

// Empty parts in the middle are kept, but a separator at the end adds none: "a,,b" gives three
// parts and "a\n" split at the newline gives one. A text ending in a newline therefore has no
// empty last line.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

// The rows of a CSV text under its header row.
std::vector<Row> csvRows(const std::string& text) {
    const std::vector<std::string> lines = split(text, '\n');
    std::vector<Row> rows;
    if (lines.empty()) return rows;
    const std::vector<std::string> names = split(lines[0], ',');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> values = split(lines[i], ',');
        // A row with too few or too many values is reported here; the loop below then stops at the
        // shorter of the two, so it reads past neither.
        EXPECT_EQ(values.size(), names.size()) << lines[i];
        Row row;
        for (std::size_t c = 0; c < names.size() && c < values.size(); ++c)
            row[names[c]] = values[c];
        rows.push_back(row);
    }
    return rows;
}

// A missing column is noted as a failure and read as 0, which lets the remaining checks go on.
long long number(const Row& row, const std::string& name) {
    const auto found = row.find(name);
    if (found == row.end()) {
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    return std::stoll(found->second);
}

// A whole number after "name": in a JSON text.
long long jsonNumber(const std::string& text, const std::string& name) {
    std::smatch match;
    // The search stops at the first match, so a text with several cells has to be cut up before it
    // is passed in.
    if (!std::regex_search(text, match, std::regex("\"" + name + "\":(-?[0-9]+)"))) {
        ADD_FAILURE() << name << " missing in " << text.substr(0, 200);
        return 0;
    }
    return std::stoll(match[1]);
}

class SimulateDaysTest : public ::testing::Test {
protected:
    // The command with files named in the test's folder: `{}` in an argument is the folder.
    int simulate(std::vector<std::string> arguments, std::string* out = nullptr) {
        // The arguments are a copy, so the caller's list keeps its {} and can be used again. Only
        // the first {} of an argument is replaced: "{}/d.csv" becomes d.csv in the test's folder.
        for (std::string& a : arguments)
            if (const auto at = a.find("{}"); at != std::string::npos)
                a.replace(at, 2, folder_.path().string());
        std::ostringstream o, e;
        const int status = runSimulateCommand(arguments, o, e);
        if (out) *out = o.str();
        // Holds the error output of the latest call, so a test must look at it before the next
        // one.
        err_ = e.str();
        return status;
    }
    std::string read(const std::string& name) const { return folder_.read(name); }

    testing::TempFolder folder_{"days"};
    std::string err_;
};

// One run of the command without its file options; withFiles adds those, so the same run can be
// made several times into different files.
struct RunCase {
    std::vector<std::string> run;
    std::string days;  // the files' names, their form by their ending
    std::string bonuses;
};

// Between them the cases cover the three machine types, both file forms, one setting and all of
// them, and the manual player. The last one writes CSV days beside JSON-lines bonuses, so each
// file's form must follow its own name. Seed 86380 is 20 short of the 86400 seconds in a day, with
// 30 machines to run.
std::vector<RunCase> runCases() {
    return {
        {{"--machine-type", "2", "--setting", "all", "--machines", "20", "--games", "1500"},
         "d.csv",
         "b.csv"},
        {{"--machine-type", "1", "--setting", "3", "--machines", "30", "--games", "1000", "--seed",
          "86380"},
         "d.jsonl",
         "b.jsonl"},
        {{"--player", "manual", "--machine-type", "3", "--setting", "6", "--machines", "16",
          "--games", "800"},
         "d.csv",
         "b.jsonl"},
    };
}

// The stem keeps the files of several runs apart in one folder: "one-" and "d.csv" give
// "{}/one-d.csv", whose braces simulate() fills in.
std::vector<std::string> withFiles(const RunCase& c, const std::string& stem) {
    std::vector<std::string> a = c.run;
    a.insert(a.end(), {"--days", "{}/" + stem + c.days, "--bonuses", "{}/" + stem + c.bonuses});
    return a;
}

TEST_F(SimulateDaysTest, OneThreadAndEightGiveTheSameBytes) {
    // One thread gives the reference. Eight threads may finish machines in another order, which
    // must not show in the files.
    for (const RunCase& c : runCases()) {
        std::vector<std::string> one = withFiles(c, "one-"), eight = withFiles(c, "eight-");
        one.insert(one.end(), {"--threads", "1"});
        eight.insert(eight.end(), {"--threads", "8"});
        ASSERT_EQ(simulate(one), 0) << err_;
        ASSERT_EQ(simulate(eight), 0) << err_;
        const std::string days = read("one-" + c.days);
        // Guards against two empty files counting as equal.
        EXPECT_GT(std::count(days.begin(), days.end(), '\n'), 10);
        EXPECT_EQ(days, read("eight-" + c.days)) << c.days;
        EXPECT_EQ(read("one-" + c.bonuses), read("eight-" + c.bonuses)) << c.bonuses;
    }
}

// A shard's CSV file has its own header row; the parts put together are the first whole and
// the others after their header rows, JSON lines simply one after another.
std::string mergedParts(const std::vector<std::string>& parts, const std::string& name) {
    std::string whole;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const bool csv = name.ends_with(".csv");
        // Cuts behind the first newline, which ends the header row. In a part without a newline,
        // npos + 1 wraps to 0 and the part is kept whole.
        whole += k == 0 || !csv ? parts[k] : parts[k].substr(parts[k].find('\n') + 1);
    }
    return whole;
}

TEST_F(SimulateDaysTest, ShardsPutTogetherAreTheWholeRun) {
    for (const RunCase& c : runCases()) {
        ASSERT_EQ(simulate(withFiles(c, "whole-")), 0) << err_;
        std::vector<std::string> days, bonuses;
        // Shards are numbered from 1, as in 1/4 to 4/4. Their files are collected in that order
        // because merging only joins them: each shard must hold the rows that follow those of the
        // one before.
        for (int k = 1; k <= 4; ++k) {
            const std::string stem = "part" + std::to_string(k) + "-";
            std::vector<std::string> a = withFiles(c, stem);
            // Two threads a shard, while the whole run uses the default, so the split and the
            // thread count are tested together.
            a.insert(a.end(), {"--shard", std::to_string(k) + "/4", "--threads", "2"});
            std::string part;
            ASSERT_EQ(simulate(a, &part), 0) << err_;
            days.push_back(read(stem + c.days));
            bonuses.push_back(read(stem + c.bonuses));
        }
        EXPECT_EQ(mergedParts(days, c.days), read("whole-" + c.days)) << c.days;
        EXPECT_EQ(mergedParts(bonuses, c.bonuses), read("whole-" + c.bonuses)) << c.bonuses;
    }
}

// The days' sums and maxima of one cell against the table's JSON figures of the same run.
void expectSumsOfCell(const std::vector<Row>& days, const std::vector<Row>& bonuses,
                      const std::string& cellJson, int type, int setting) {
    long long games = 0, big = 0, regular = 0, net = 0, longest = 0, ahead = 0, bigRows = 0;
    long long bonusRows = 0;
    std::array<long long, 6> small{};
    // The order must match jsonKeys below, as both lists are walked with the same index: bell_x3
    // belongs to "3-3-3" and cherry to "7".
    const char* const smallNames[] = {"bell_x3",   "plum_x3",   "watermelon_x3",
                                      "orange_x3", "cherry_x2", "cherry"};
    for (const Row& d : days) {
        // The files hold the rows of several cells, so those of other types and settings are
        // passed over.
        if (number(d, "type") != type || number(d, "setting") != setting) continue;
        games += number(d, "games");
        big += number(d, "big");
        regular += number(d, "regular");
        net += number(d, "end_medals");
        // Adds 1 for a machine that ended above its start; breaking even does not count as ahead.
        ahead += number(d, "end_medals") > 0;
        longest = std::max(longest, number(d, "longest_gap"));
        for (int k = 0; k < 6; ++k) small[k] += number(d, smallNames[k]);
        // The end is itself one of the day's medal counts, so it must lie between the lowest and
        // the highest.
        EXPECT_LE(number(d, "lowest_medals"), number(d, "end_medals"));
        EXPECT_GE(number(d, "highest_medals"), number(d, "end_medals"));
    }
    for (const Row& b : bonuses) {
        if (number(b, "type") != type || number(b, "setting") != setting) continue;
        ++bonusRows;
        bigRows += b.at("kind") == "big";
    }
    EXPECT_EQ(games, jsonNumber(cellJson, "games"));
    EXPECT_EQ(big, jsonNumber(cellJson, "big_bonuses"));
    EXPECT_EQ(regular, jsonNumber(cellJson, "regular_bonuses"));
    // Each bonus has a row of its own, so the rows must number as many as the days' two counts
    // together.
    EXPECT_EQ(bonusRows, big + regular);
    EXPECT_EQ(bigRows, big);
    // A day's end is what was paid less 3 a game. With 2500 games and an end of -500, the bet is
    // 7500 and the paid sum 7000.
    EXPECT_EQ(net + 3 * games, jsonNumber(cellJson, "paid"));  // so the ratio is the same
    EXPECT_EQ(3 * games, jsonNumber(cellJson, "bet"));
    // The table's figure is the longest gap within one machine's day, so the days give it by their
    // maximum and not by a sum.
    EXPECT_EQ(longest, jsonNumber(cellJson, "longest_without"));
    EXPECT_EQ(ahead, jsonNumber(cellJson, "machines_ahead"));
    const char* const jsonKeys[] = {"3-3-3", "4-4-4", "5-5-5", "6-6-6", "7-7", "7"};
    for (int k = 0; k < 6; ++k) {
        // The quotes and the colon belong to the key, so that "7" does not match inside "7-7".
        const std::string key = std::string("\"") + jsonKeys[k] + "\":{\"games\":";
        const std::size_t at = cellJson.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        // stoll reads the digits after the key and stops at the next character, so the rest of the
        // cell does no harm.
        EXPECT_EQ(small[k], std::stoll(cellJson.substr(at + key.size()))) << jsonKeys[k];
    }
}

TEST_F(SimulateDaysTest, SumsOfTheDaysAreTheTablesFigures) {
    std::string json;
    ASSERT_EQ(simulate({"--machine-type", "all", "--setting", "2", "--machines", "25", "--games",
                        "2500", "--json", "--days", "{}/d.csv", "--bonuses", "{}/b.csv"},
                       &json),
              0)
        << err_;
    const std::vector<Row> days = csvRows(read("d.csv"));
    const std::vector<Row> bonuses = csvRows(read("b.csv"));
    // 25 machines for each of three types at one setting make 75 rows.
    EXPECT_EQ(days.size(), 75u);
    // A newline in place of each cell's opening cuts the JSON into the heading and one piece a
    // cell. Type 1 is then at index 1, and jsonNumber finds that cell's figures alone.
    const std::vector<std::string> cells =
        split(std::regex_replace(json, std::regex("\\{\"machine_type\""), "\n"), '\n');
    ASSERT_EQ(cells.size(), 4u);  // the heading, then a cell a type
    for (int type = 1; type <= 3; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        expectSumsOfCell(days, bonuses, cells[static_cast<std::size_t>(type)], type, 2);
    }
}

struct TracedDay {
    long long games = 0, big = 0, regular = 0, end = 0, lowest = 0, highest = 0, longest = 0;
    std::vector<std::array<long long, 4>> bonuses;  // game, gap, big, streak
};

// The day's figures worked out from the trace's games: each game's pay and the medals after it.
TracedDay traceFigures(const std::string& trace) {
    TracedDay day;
    long long last = 0;
    for (const std::string& line : split(trace, '\n')) {
        // The machine line has no game field and is skipped.
        if (line.find("\"game\":") == std::string::npos) continue;
        const long long game = jsonNumber(line, "game");
        const long long total = jsonNumber(line, "total");
        // The trace counts its medals from 15000 and the rows count from 0. After a first game
        // that pays nothing, 14997 becomes -3.
        const long long medals = jsonNumber(line, "medals") - 15000;
        day.games = game;
        day.end = medals;
        // The first game sets both bounds, so the start itself is not among them: a day that stays
        // behind throughout has a highest count below zero.
        day.lowest = game == 1 ? medals : std::min(day.lowest, medals);
        day.highest = game == 1 ? medals : std::max(day.highest, medals);
        if (total != 365 && total != 90) continue;
        ++(total == 365 ? day.big : day.regular);
        // For the first bonus, last is 0 and the gap is simply its game number.
        const long long gap = game - last;
        day.longest = std::max(day.longest, gap);
        // A streak needs an earlier bonus at most 32 games back. With bonuses at games 20 and 50
        // the gaps are 20 and 30: the first is no streak, because last is still 0, and the second
        // is one.
        day.bonuses.push_back({game, gap, total == 365, last > 0 && gap <= 32});
        last = game;
    }
    // The games after the last bonus count as a gap too. With 3000 games and the last bonus at
    // 2600 it is 400, and a day without a bonus gives its full length.
    day.longest = std::max(day.longest, day.games - last);
    return day;
}

TEST_F(SimulateDaysTest, ARowIsTheTraceOfTheSameMachine) {
    // The type, setting and seed must stay the first three options, since the checks below take
    // their values from positions 1, 3 and 5.
    const std::vector<std::vector<std::string>> machines = {
        {"--machine-type", "1", "--setting", "2", "--seed", "4711", "--games", "3000"},
        {"--machine-type", "2", "--setting", "5", "--seed", "60", "--games", "3000", "--player",
         "manual"},
        {"--machine-type", "3", "--setting", "6", "--seed", "86399", "--games", "2000"},
    };
    for (std::vector<std::string> m : machines) {
        m.insert(m.end(), {"--machines", "1"});
        // Two runs are needed because --days and --bonuses refuse --trace. The same seed makes
        // them the same machine.
        std::vector<std::string> traced = m, rows = m;
        traced.insert(traced.end(), {"--trace", "{}/t.jsonl"});
        rows.insert(rows.end(), {"--days", "{}/d.csv", "--bonuses", "{}/b.csv"});
        ASSERT_EQ(simulate(traced), 0) << err_;
        ASSERT_EQ(simulate(rows), 0) << err_;
        const TracedDay expected = traceFigures(read("t.jsonl"));
        const std::vector<Row> days = csvRows(read("d.csv"));
        ASSERT_EQ(days.size(), 1u);
        const Row& d = days[0];
        SCOPED_TRACE(m[1] + " " + m[3]);
        EXPECT_EQ(number(d, "second"), std::stoll(m[5]));
        EXPECT_EQ(number(d, "machine"), 0);
        EXPECT_EQ(number(d, "games"), expected.games);
        EXPECT_EQ(number(d, "big"), expected.big);
        EXPECT_EQ(number(d, "regular"), expected.regular);
        EXPECT_EQ(number(d, "end_medals"), expected.end);
        EXPECT_EQ(number(d, "lowest_medals"), expected.lowest);
        EXPECT_EQ(number(d, "highest_medals"), expected.highest);
        EXPECT_EQ(number(d, "longest_gap"), expected.longest);
        const std::vector<Row> bonuses = csvRows(read("b.csv"));
        // Stops the test on a difference, as the loop uses one index for both lists.
        ASSERT_EQ(bonuses.size(), expected.bonuses.size());
        for (std::size_t i = 0; i < bonuses.size(); ++i) {
            EXPECT_EQ(number(bonuses[i], "game"), expected.bonuses[i][0]);
            EXPECT_EQ(number(bonuses[i], "gap"), expected.bonuses[i][1]);
            EXPECT_EQ(bonuses[i].at("kind"), expected.bonuses[i][2] ? "big" : "regular");
            EXPECT_EQ(number(bonuses[i], "streak"), expected.bonuses[i][3]);
        }
    }
}

struct Refused {
    std::vector<std::string> arguments;
    std::string named;
};

TEST_F(SimulateDaysTest, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    // An existing file shows whether a refused run has already emptied it.
    folder_.write("kept.csv", "what was here\n");
    // The second row names the folder itself, which cannot be opened as a file. In the third the
    // days file could be written and only the bonuses file fails, so neither may be changed until
    // both are known to be usable.
    const std::vector<Refused> cases = {
        {{"--days", "{}/no-such-folder/d.csv"}, "cannot write the days file"},
        {{"--bonuses", "{}"}, "cannot write the bonuses file"},
        {{"--days", "{}/kept.csv", "--bonuses", "{}/no-such-folder/b.csv"},
         "cannot write the bonuses file"},
        {{"--days", "{}/x.csv", "--bonuses", "{}/x.csv"}, "--days and --bonuses need two files"},
        {{"--days", "{}/x.csv", "--player", "all"}, "take neither --player all nor --trace"},
        {{"--days", ""}, "--days wants a file name"},
    };
    for (Refused c : cases) {
        // A small run that would be good by itself, so the refusal comes from the file options
        // alone.
        c.arguments.insert(c.arguments.end(), {"--machine-type", "3", "--setting", "1",
                                               "--machines", "3", "--games", "50"});
        std::string out;
        EXPECT_EQ(simulate(c.arguments, &out), 2);
        EXPECT_NE(err_.find(c.named), std::string::npos) << err_;
        EXPECT_EQ(out, "");  // no table: not a game was played
    }
    EXPECT_EQ(read("kept.csv"), "what was here\n");
    // The rows naming x.csv are refused for their options, before a file is made.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "x.csv"));
}

TEST_F(SimulateDaysTest, AFullDiskIsExitTwoWithTheReason) {
    // On Linux /dev/full opens normally and then fails each write as a full disk does. The error
    // thus turns up while rows are written, past the checks made before the run, and must still
    // give status 2.
    EXPECT_EQ(simulate({"--machine-type", "3", "--setting", "1", "--machines", "40", "--games",
                        "200", "--days", "/dev/full", "--bonuses", "{}/b.csv"}),
              2);
    EXPECT_NE(err_.find("cannot write the days file /dev/full: No space left on device"),
              std::string::npos)
        << err_;
}

}  // namespace
}  // namespace velmo
