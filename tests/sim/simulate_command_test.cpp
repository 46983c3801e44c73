// The simulate command line: every bad value named with exit status 2, the table, the trace and
// the soak check through the program itself.
#include "commands/simulate_command.h"
#include "program/man_page.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "session/command_line.h"
#include "sim/simulated_machine.h"
#include "sim/text_columns.h"
#include "support/hostile_files.h"

namespace velmo {
namespace {

// Checks the simulate command at two levels. The first tests call the parser and the command in
// process, with argument lists and string streams, and compare messages, stored options and the
// help texts. The fixture further down starts the built program through the shell, sends its two
// output streams to files in a folder of the test's own, and judges the exit status and those
// files. Each start overwrites the files of the one before, so a test reads what it wants to
// compare before it starts the program again.
struct BadArguments {
    std::vector<std::string> arguments;
    std::string named;  // what the message must name
};

class SimulateBadArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

// Each list goes through the parser alone and then through the whole command, which must pass the
// same message on to the error stream, return 2 and print nothing on the output stream.
TEST_P(SimulateBadArgumentsTest, IsRefusedWithItsValueNamed) {
    const BadArguments c = GetParam();
    const ParsedSimulate parsed = parseSimulateArguments(c.arguments);
    EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(runSimulateCommand(c.arguments, out, err), 2);
    EXPECT_NE(err.str().find(c.named), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

// Each list is meant to fail for the reason it names. day.gif comes with a single machine type, so
// its ending is what is refused, while day.png alone fails because the default is all three types.
// A lone --trace fails likewise, as the defaults cover many cells and machines.
INSTANTIATE_TEST_SUITE_P(
    Values, SimulateBadArgumentsTest,
    ::testing::Values(
        BadArguments{{"--machine-type", "4"}, "--machine-type wants 1..3 or all, not '4'"},
        BadArguments{{"--machine-type", "0"}, "not '0'"},
        BadArguments{{"--setting", "7"}, "--setting wants 1..6 or all, not '7'"},
        BadArguments{{"--setting=two"}, "not 'two'"},
        BadArguments{{"--machines", "86401"}, "--machines wants a whole number from 1 to 86400"},
        BadArguments{{"--machines", "0"}, "not '0'"},
        BadArguments{{"--games", "-5"}, "--games wants a whole number above 0, not '-5'"},
        BadArguments{{"--games", "12x"}, "not '12x'"},
        BadArguments{{"--seed", "86400"}, "--seed wants a second of the day, 0 to 86399"},
        BadArguments{{"--threads", "0"}, "--threads wants a whole number from 1 to 1024"},
        BadArguments{{"--games"}, "--games needs a value"},
        BadArguments{{"--colour"}, "unknown option '--colour'"},
        BadArguments{{"--json=yes"}, "unknown option '--json=yes'"},
        BadArguments{{"--trace", "t.jsonl"}, "--trace needs one cell and one machine"},
        BadArguments{
            {"--trace", "t.jsonl", "--machine-type", "1", "--setting", "1", "--machines", "2"},
            "--trace needs one cell and one machine"},
        BadArguments{{"--json", "--csv"}, "choose one of --json, --wide and --csv"},
        BadArguments{{"--wide", "--csv"}, "choose one of --json, --wide and --csv"},
        BadArguments{{"--wide=1"}, "unknown option '--wide=1'"},
        BadArguments{{"--machine-type", "3", "--graph", "day.gif"},
                     "--graph wants a file ending in .png, .svg or .pdf, not 'day.gif'"},
        BadArguments{{"--graph", "day.png"}, "--graph draws one machine type"},
        BadArguments{{"--machine-type", "3", "--overlay", "t.jsonl"},
                     "--overlay draws over --graph FILE"},
        BadArguments{{"--machine-type", "3", "--setting", "1", "--machines", "1", "--trace",
                      "t.jsonl", "--graph", "g.png"},
                     "--graph draws many machines and --trace one"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

// With no arguments the run is 3 types by 6 settings, 18 cells of 1000 machines with 8000 games
// each: 144 million games.
TEST(SimulateArgumentsTest, DefaultsAreTheWholeTable) {
    const ParsedSimulate parsed = parseSimulateArguments({});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.machineTypes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(parsed.options.settings, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(parsed.options.machines, 1000);
    EXPECT_EQ(parsed.options.games, 8000);
    EXPECT_EQ(parsed.options.seed, 0);
    EXPECT_FALSE(parsed.options.json);
}

// Mixes the two spellings, "--games 17" and "--games=17", and takes machines and seed at their
// upper limits, 86400 and 86399; one more of either is refused above.
TEST(SimulateArgumentsTest, EveryOptionIsStored) {
    const ParsedSimulate parsed = parseSimulateArguments(
        {"--machine-type", "2", "--setting=all", "--machines", "86400", "--games=17", "--seed",
         "86399", "--threads", "3", "--json", "--check-invariants"});
    ASSERT_EQ(parsed.error, "");
    const SimulateOptions& o = parsed.options;
    EXPECT_EQ(o.machineTypes, std::vector<int>{2});
    EXPECT_EQ(o.settings.size(), 6u);
    EXPECT_EQ(o.machines, 86400);
    EXPECT_EQ(o.games, 17);
    EXPECT_EQ(o.seed, 86399);
    EXPECT_EQ(o.threads, 3);
    EXPECT_TRUE(o.json);
    EXPECT_TRUE(o.checkInvariants);
}

// --help and the man page list what the parser takes: each option of the help is accepted, and
// the man page's simulate section holds the same options.
TEST(SimulateArgumentsTest, HelpManPageAndParserAgree) {
    const std::string help = simulateUsageText();
    const std::string man = manPageText();
    const std::string section = man.substr(man.find(".SH SIMULATE"));
    std::istringstream lines(help);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  --")) continue;
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        const bool takesValue =
            !value.empty() && std::isupper(static_cast<unsigned char>(value[0]));
        const std::string sample = value == "FILE"  ? "t.jsonl"
                                   : value == "P"   ? "manual"
                                   : value == "K/N" ? "1/2"
                                                    : "1";
        std::vector<std::string> arguments{name};
        if (takesValue) arguments.push_back(sample);
        // --trace wants one cell and one machine beside it; the graph one machine type and a
        // picture's name, and the overlay a graph to draw on.
        if (name == "--trace")
            arguments.insert(arguments.end(),
                             {"--machine-type", "1", "--setting", "1", "--machines", "1"});
        if (name == "--graph") arguments = {name, "day.png", "--machine-type", "2"};
        if (name == "--overlay")
            arguments.insert(arguments.end(), {"--graph", "day.svg", "--machine-type", "3"});
        EXPECT_EQ(parseSimulateArguments(arguments).error, "") << line;
        std::string escaped;
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(section.find("\\fB" + escaped + "\\fR"), std::string::npos) << name;
        ++listed;
    }
    EXPECT_EQ(listed, 18);
    EXPECT_NE(parseSimulateArguments({"--frobnicate"}).error.find("unknown option"),
              std::string::npos);
}

TEST(SimulateBreachTest, NamesTheMachineItsCellTheGameAndTheField) {
    const sim::MachineBreach breach{{2, 5}, 41, 7003, {"ReelPos[3]", 22}};
    EXPECT_EQ(
        describeBreach(breach),
        "velmorantix: machine 41 (type 2, setting 5) game 7003: ReelPos[3] = 22 is out of range");
}

// The program itself, with its standard output kept.
class SimulateProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep tests that run at the same time out of each
        // other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmo-simulate-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    int run(const std::string& arguments) {
        const std::string command = std::string(VELMO_BINARY) + " simulate " + arguments + " >" +
                                    path("out").string() + " 2>" + path("err").string();
        const int raw = std::system(command.c_str());
        // The raw status holds the exit code only if the shell ended by itself; otherwise -1 is
        // returned, which matches none of the expected codes.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::filesystem::path path(const std::string& name) const { return folder_ / name; }
    std::string read(const std::string& name) const {
        // Binary mode keeps the picture's bytes as they are. A file that cannot be opened reads as
        // an empty string.
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder_;
};

TEST_F(SimulateProgramTest, TheTableIsTheSameOnOneThreadAndOnFour) {
    // Three types at one setting are 3 cells, and 3 x 9 machines x 2500 games make the 67500 that
    // the summary must show.
    const std::string cells = "--machine-type all --setting 2 --machines 9 --games 2500 --seed 500";
    ASSERT_EQ(run(cells + " --threads 1"), 0) << read("err");
    const std::string one = read("out");
    // The time taken is reported on the error stream, so the output of two runs can be compared
    // byte for byte.
    EXPECT_NE(read("err").find("3 cells, 67500 games on 1 thread in"), std::string::npos)
        << read("err");
    ASSERT_EQ(run(cells + " --threads 4"), 0) << read("err");
    EXPECT_EQ(read("out"), one);
    ASSERT_EQ(run(cells + " --threads 4 --json"), 0);
    const std::string json = read("out");
    ASSERT_EQ(run(cells + " --threads 1 --json"), 0);
    EXPECT_EQ(read("out"), json);
    std::istringstream lines(one);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(sim::displayWidth(line), 80u) << line;
    ASSERT_EQ(run(cells + " --threads 3 --wide"), 0);
    const std::string wide = read("out");
    EXPECT_EQ(std::count(wide.begin(), wide.end(), '\n'), 2 + 2 + 3)
        << "heading, blank line, table head, three rows";
    ASSERT_EQ(run(cells + " --threads 2 --csv"), 0);
    const std::string csv = read("out");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3) << "head, three rows";
}

TEST_F(SimulateProgramTest, OneCellOnOneThreadIsSaidInTheSingular) {
    ASSERT_EQ(run("--machine-type 3 --setting 2 --machines 2 --games 100 --threads 1"), 0);
    // The match starts at the colon and runs past "thread", so a plural "cells" or "threads" would
    // fail it.
    EXPECT_NE(read("err").find(": 1 cell, 200 games on 1 thread in "), std::string::npos)
        << read("err");
}

TEST_F(SimulateProgramTest, TheTraceIsTheSimulatedMachinesGames) {
    ASSERT_EQ(run("--machine-type 2 --setting 5 --machines 1 --games 300 --seed 777 --trace " +
                  path("trace").string()),
              0)
        << read("err");
    std::ostringstream expected;
    const sim::DayPlan plan{300, false, &expected};
    // The same day is played in process: the first machine of a cell is switched on at the second
    // given by --seed, here 777.
    sim::simulateMachine({2, 5, 777}, plan);
    const std::string trace = read("trace");
    EXPECT_EQ(trace, expected.str());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 301)
        << "the machine line and 300 games";
    // The table is still printed, and it is that machine's table as a run without the trace.
    const std::string table = read("out");
    // This run replaces the file "out", which is why the first table was read before it.
    ASSERT_EQ(run("--machine-type 2 --setting 5 --machines 1 --games 300 --seed 777"), 0);
    EXPECT_EQ(table, read("out"));
    EXPECT_NE(table.find("1 machine a cell"), std::string::npos) << table;
}

TEST_F(SimulateProgramTest, TheGraphIsAPictureOfEverySettingWithTheTableBeside) {
    // The overlay is itself a trace, so one machine's day is written first, of the same type and
    // number of games as the graph.
    ASSERT_EQ(run("--machine-type 1 --setting 1 --machines 1 --games 600 --trace " +
                  path("day.jsonl").string()),
              0);
    ASSERT_EQ(run("--machine-type 1 --machines 20 --games 600 --graph " + path("g.png").string() +
                  " --overlay " + path("day.jsonl").string()),
              0)
        << read("err");
    const std::string png = read("g.png");
    // A PNG holds its width in bytes 16 to 19 and its height in bytes 20 to 23, so the file must
    // be longer than 24 bytes before they are read.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the signature is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto word = [&](std::size_t at) {
        long value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value * 256 + static_cast<unsigned char>(png[at + i]);
        return value;
    };
    EXPECT_EQ(word(16), 1520) << "three panels side by side";
    EXPECT_EQ(word(20), 1286) << "two rows for six settings";
    EXPECT_NE(read("out").find("bell ×3"), std::string::npos) << "the table as well";
}

TEST_F(SimulateProgramTest, AnOverlayThatCannotBeReadStopsBeforeTheRun) {
    EXPECT_EQ(run("--machine-type 2 --graph " + path("g.svg").string() + " --overlay " +
                  path("missing.jsonl").string()),
              2);
    EXPECT_NE(read("err").find("cannot read the trace"), std::string::npos) << read("err");
    EXPECT_EQ(read("out"), "");
    // The overlay has to be read before the picture's file is created, so a refused run leaves no
    // empty graph behind.
    EXPECT_FALSE(std::filesystem::exists(path("g.svg")));
}

TEST_F(SimulateProgramTest, AnUnwritableGraphIsFoundBeforeTheRun) {
    EXPECT_EQ(
        run("--machine-type 3 --games 100000000 --graph " + path("no/such/folder/g.png").string()),
        2)
        << "a day of 10^8 games would take minutes: the run must not start";
    EXPECT_NE(read("err").find("cannot write the graph"), std::string::npos) << read("err");
    EXPECT_EQ(read("out"), "");
}

// Every machine's day is kept for the graph: a count whose days would pass the budget is
// refused before the first game, with the figure and what to do, and no picture is made.
TEST_F(SimulateProgramTest, AGraphPastItsBudgetIsRefusedBeforeAnyGame) {
    LaunchOptions options;
    options.arguments = {"simulate",  "--machine-type", "1",
                         "--player",  "manual",         "--machines",
                         "100000000", "--graph",        path("g.png").string()};
    const ProgramOutcome outcome = velmo::testing::runGuarded(options);
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal << ": " << outcome.err;
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "velmorantix: --graph keeps every machine's day until the end, 1180.2 GiB for these "
              "machines, more than its budget of 1.0 GiB: draw at most 84733 machines a setting, "
              "or run the table without --graph\n");
    EXPECT_FALSE(std::filesystem::exists(path("g.png")));
}

TEST_F(SimulateProgramTest, TheSoakCheckPassesAndSaysSo) {
    // All types and settings are played: 18 cells of 3 machines with 2000 games each, 108000 games
    // checked.
    ASSERT_EQ(run("--machines 3 --games 2000 --check-invariants"), 0) << read("err");
    EXPECT_NE(read("err").find("every game's fields in range"), std::string::npos) << read("err");
}

TEST_F(SimulateProgramTest, AnUnwritableTraceIsExitTwo) {
    // The folder in the path does not exist, and the program is expected to report that rather
    // than create it.
    EXPECT_EQ(run("--machine-type 1 --setting 1 --machines 1 --trace " +
                  path("no/such/folder/t").string()),
              2);
    EXPECT_NE(read("err").find("cannot write the trace"), std::string::npos);
}

}  // namespace
}  // namespace velmo
