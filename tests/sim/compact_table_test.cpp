// The terminal's table and the spreadsheet's lines from hand-made figures: 80 columns even at
// the widest figures, the small wins by their symbols, the heading's machines a cell, and one
// field per head in every line.
#include "sim/compact_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/text_columns.h"

namespace velmo::sim {
namespace {

// A cell with the widest figures a day can show: every stretch over its limit, a win that came
// once in 100,000 games, a machine five digits behind.
CellSummary widestCell() {
    CellSummary s;
    s.cell = {2, 6};
    s.totals.machines = 86400;
    s.ratio = 1.4667;
    // The bounds lie 0.0086 either side of the ratio (1.4667 - 1.4581 and 1.4753 - 1.4667), which
    // the compact table prints as "146.67 ± 0.86%".
    s.ratioInterval = std::array<double, 2>{1.4581, 1.4753};
    s.bigOneIn = 12345.6;
    s.regularOneIn = 99999.9;
    for (auto& oneIn : s.smallWinOneIn) oneIn = 123456.7;
    s.shareAhead = 1.0;
    // Measured and not within the limit together make a failure, so all three lengths appear in
    // the longest form of the result, "FAIL 400 6000 17500".
    for (int w = 0; w < kStretchCount; ++w) {
        s.stretches[w].games = kStretchGames[w];
        s.stretches[w].measured = true;
        s.stretches[w].withinLimit = false;
    }
    s.gameDeviation = 123.45;
    s.volatilityIndex = 203.06;
    for (auto& chance : s.chanceWithoutBonus) chance = 1.0;
    // Running from the 5% figure up, with both signs and a zero, so the width of a minus and of
    // the written plus is tried as well.
    s.dayDifference = {-123456, -12345, 0, 12345, 123456};
    // The middle figure, 123456, is the one the compact table is expected to show, just before the
    // streak chance.
    s.gapPercentiles = {1, 99, 123456, 999999, 999999};
    s.streakChance = 1.0;
    return s;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line ends, so a final newline adds no empty line, while a blank line
    // inside the text is kept as an empty string.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CompactTableTest, EveryLineFitsEightyColumnsAtTheWidestFigures) {
    std::ostringstream out;
    writeCompactTable(out, {86400, 100000, 86399, false, Player::skilled},
                      {widestCell(), widestCell()});
    // The width is measured in columns, not with size(): in UTF-8 the signs × and ± take two bytes
    // each but fill one column.
    for (const std::string& line : linesOf(out.str())) EXPECT_LE(displayWidth(line), 80u) << line;
    EXPECT_NE(out.str().find("FAIL 400 6000 17500"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("146.67 ± 0.86%"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("-123456"), std::string::npos);
    EXPECT_NE(out.str().find("+123456"), std::string::npos);
    // The newline in the expected text pins the gap and the streak chance (1.0 as 100.0%) to the
    // end of their line.
    EXPECT_NE(out.str().find("  123456  100.0%\n"), std::string::npos) << out.str();
}

TEST(CompactTableTest, SmallWinsAreNamedByTheirSymbols) {
    std::ostringstream out;
    // The cell itself holds 86400 machines. With no types that differ, the heading's own number,
    // 1, is the one written, and in the singular.
    writeCompactTable(out, {1, 8000, 0}, {widestCell()});
    for (const char* name : {"bell ×3", "plum ×3", "melon ×3", "orange ×3", "cherry ×2", "cherry"})
        EXPECT_NE(out.str().find(name), std::string::npos) << name;
    for (const char* number : {"3-3-3", "7-7", "5-5-5"})
        EXPECT_EQ(out.str().find(number), std::string::npos) << number;
    EXPECT_NE(out.str().find("1 machine a cell"), std::string::npos) << "not '1 machines'";
}

TEST(CompactTableTest, AFigureThatDoesNotExistIsADashOrNever) {
    CellSummary s = widestCell();
    s.ratioInterval.reset();
    s.bigOneIn.reset();
    s.chanceWithoutBonus[3].reset();
    // The measured flag alone decides here: 400 is listed as not measured although a day of 500
    // games would be long enough for it.
    for (auto& figure : s.stretches) figure.measured = false;
    std::ostringstream out;
    writeCompactTable(out, {1, 500, 0}, {s});
    // The percent sign straight after the ratio shows that the whole margin is dropped, not
    // written as zero.
    EXPECT_NE(out.str().find("146.67%  "), std::string::npos) << "no margin: " << out.str();
    EXPECT_NE(out.str().find("never"), std::string::npos);
    EXPECT_NE(out.str().find("400, 6000 and 17500 not measured: days of 500 games"),
              std::string::npos)
        << out.str();
}

TEST(CompactTableTest, ColumnsLineUpByCharactersNotBytes) {
    // Column 0, named in the second argument, is set to the left and the other to the right.
    // "cherry ×2" is 9 characters but 10 bytes, so the first column must be 9 wide: 9 + 2 spaces +
    // 2 for "12" makes lines of 13 characters.
    TextColumns table({"name", "n"}, {0});
    table.addRow({"cherry ×2", "7"});
    table.addRow({"bell", "12"});
    std::ostringstream out;
    table.write(out);
    const auto lines = linesOf(out.str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "name        n");
    EXPECT_EQ(lines[1], "---------  --");
    EXPECT_EQ(lines[2], "cherry ×2   7");
    EXPECT_EQ(lines[3], "bell       12");
}

// Only the type, the setting and the machine count change from the widest cell, so differences
// between headings come from these alone.
CellSummary cellOfType(int machineType, long long machines) {
    CellSummary s = widestCell();
    s.cell = {machineType, 1};
    s.totals.machines = machines;
    return s;
}

using TableWriter = void (*)(std::ostream&, const TableHeading&, const std::vector<CellSummary>&);

// The heading says how many machines each cell has: where the types differ (every distinct
// machine, 16855 of type 2) it gives each type's, in every form; else one number for all. Type 2's
// distinct machines are not the consecutive seconds the others' are.
TEST(TableHeadingTest, GivesTheMachinesOfEveryCell) {
    const std::vector<CellSummary> everyType = {cellOfType(1, 1000), cellOfType(2, 16855),
                                                cellOfType(3, 1000)};
    const std::vector<CellSummary> typesOneAndThree = {cellOfType(1, 1000), cellOfType(3, 1000)};
    const std::string perType =
        "1000, 16855 and 1000 machines a cell of types 1, 2 and 3, 8000 games each;";
    // 00:01:40 is the heading's first second, 100, written as a clock time.
    const std::string distinct =
        "each distinct machine once, at the first second from 00:01:40 that plays it;";
    const std::string sameForAll = "1000 machines a cell, 8000 games each;";
    // Expected even with the heading's distinct flag set when no cell is of type 2, and for a type
    // 2 cell when the flag is off.
    const std::string secondByMachine = "machine i switched on at 00:01:40 + i seconds;";
    // The 1000 here counts only while the cells' types agree; with 16855 machines in type 2 the
    // cells' own counts take its place.
    const TableHeading heading{1000, 8000, 100, true};
    const TableHeading oneMachine{1, 8000, 100, false};
    const struct {
        const char* form;
        // The three writers share one signature and so one loop. writeCsv takes no heading and is
        // left to the tests below.
        TableWriter write;
        TableHeading heading;
        std::vector<CellSummary> cells;
        std::string begins;
    } cases[] = {
        {"compact", writeCompactTable, heading, everyType, perType + "\n" + distinct},
        {"wide", writeTable, heading, everyType, perType + " " + distinct},
        {"json", writeJson, heading, everyType,
         "{\"player\":\"demo\",\"machines\":null,\"games_per_machine\":8000,"},
        {"compact", writeCompactTable, heading, typesOneAndThree,
         sameForAll + "\n" + secondByMachine},
        {"wide", writeTable, heading, typesOneAndThree, sameForAll + " " + secondByMachine},
        {"json", writeJson, heading, typesOneAndThree,
         "{\"player\":\"demo\",\"machines\":1000,\"games_per_machine\":8000,"},
        {"compact",
         writeCompactTable,
         TableHeading{16855, 8000, 100, true},
         {cellOfType(2, 16855)},
         "16855 machines a cell, 8000 games each;\n" + distinct},
        {"wide",
         writeTable,
         oneMachine,
         {cellOfType(2, 1)},
         "1 machine a cell, 8000 games each; machine i switched on at 00:01:40 + i seconds; "
         "played by the automatic demonstration (demo).\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        std::ostringstream out;
        c.write(out, c.heading, c.cells);
        // Only the opening is compared, cut to the length of the expected text, so the figures
        // that follow may change freely.
        EXPECT_EQ(out.str().substr(0, c.begins.size()), c.begins);
    }
    // With no single count to give, the JSON's top-level "machines" is null, so each cell has to
    // carry its own.
    std::ostringstream json;
    writeJson(json, heading, everyType);
    EXPECT_NE(json.str().find("\"machine_type\":2,\"setting\":1,\"machines\":16855,"),
              std::string::npos);
}

// Every form of the table names its player: the heading of the compact and wide tables, the
// JSON's first key and the spreadsheet's first field.
TEST(TableHeadingTest, NamesThePlayerInEveryForm) {
    const std::vector<CellSummary> cells = {cellOfType(3, 1000)};
    for (const Player player : kPlayers) {
        SCOPED_TRACE(playerName(player));
        TableHeading heading{1000, 8000, 0, false, player};
        // The two newlines at the end require a blank line between the heading and what follows
        // it.
        const std::string sentence = std::string("played by ") + playerDescription(player) + " (" +
                                     playerName(player) + ").\n\n";
        std::ostringstream compact, wide, json, csv;
        writeCompactTable(compact, heading, cells);
        writeTable(wide, heading, cells);
        writeJson(json, heading, cells);
        writeCsv(csv, cells, player);
        EXPECT_NE(compact.str().find(";\n" + sentence), std::string::npos) << compact.str();
        EXPECT_NE(wide.str().find("; " + sentence), std::string::npos) << wide.str();
        // rfind with position 0 can match only at the very start, so a result of 0 means the text
        // begins with this key.
        EXPECT_EQ(json.str().rfind(std::string("{\"player\":\"") + playerName(player) + "\",", 0),
                  0u);
        EXPECT_EQ(csv.str().rfind("player,machine_type,", 0), 0u);
        EXPECT_NE(csv.str().find(std::string("\n") + playerName(player) + ",3,"),
                  std::string::npos);
    }
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) out.push_back(field);
    // getline yields nothing after a last comma: "a,b," would give two fields instead of three,
    // and a row whose last figure is missing would seem too short.
    if (!line.empty() && line.back() == ',') out.push_back("");
    return out;
}

TEST(CsvTest, EveryLineHasAFieldForEveryHead) {
    CellSummary missing = widestCell();
    // Index 3 is the chance for 1000 games, read back below as no_bonus_in_1000.
    missing.ratioInterval.reset();
    missing.chanceWithoutBonus[3].reset();
    std::ostringstream out;
    writeCsv(out, {widestCell(), missing}, Player::demo);
    const auto lines = linesOf(out.str());
    ASSERT_EQ(lines.size(), 3u);
    const auto head = fields(lines[0]);
    for (const std::string& line : lines) EXPECT_EQ(fields(line).size(), head.size()) << line;
    const auto row = fields(lines[2]);
    // Looks a figure up by its head, so the order of the columns may change. An unknown name gives
    // an index past the row's end, where row.at throws instead of reading outside it.
    auto at = [&](const std::string& name) {
        const auto it = std::find(head.begin(), head.end(), name);
        EXPECT_NE(it, head.end()) << name;
        return row.at(static_cast<std::size_t>(it - head.begin()));
    };
    EXPECT_EQ(at("payout_ratio"), "1.4667");
    // A missing figure is an empty field, not a dash or a zero, and its neighbours keep their
    // places.
    EXPECT_EQ(at("interval_95_low"), "");
    EXPECT_EQ(at("no_bonus_in_1000"), "");
    EXPECT_EQ(at("no_bonus_in_100"), "1");
    EXPECT_EQ(at("cherry_x2_one_in"), "123456.7");
    EXPECT_EQ(at("best_17500_within_limit"), "false");
    EXPECT_EQ(at("day_medals_p5"), "-123456");
    EXPECT_EQ(at("volatility_index_90"), "203.06");
}

}  // namespace
}  // namespace velmo::sim
