// The graph command through the program: a picture from a trace, and every bad argument or
// broken trace refused with exit status 2 and nothing written.
#include "commands/graph_command.h"
#include "program/man_page.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "session/command_line.h"
#include "sim/simulated_machine.h"
#include "support/hostile_files.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

// The named text may stand anywhere in the error output, so a row gives just the part that tells
// its refusal from the others.
struct BadGraph {
    std::vector<std::string> arguments;
    std::string named;
};

class GraphBadArgumentsTest : public ::testing::TestWithParam<BadGraph> {};

// The command is called in this process with two string streams, so the outputs are checked apart:
// the reason must reach err while out stays empty.
TEST_P(GraphBadArgumentsTest, IsRefusedWithTheReasonNamed) {
    std::ostringstream out, err;
    EXPECT_EQ(runGraphCommand(GetParam().arguments, out, err), 2);
    EXPECT_NE(err.str().find(GetParam().named), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

// Rows that name day.jsonl expect complaints about the command line although no such trace is
// there, so the arguments are judged before the trace is opened. The last two rows have a good
// command line and fail on the trace itself. The test names come from the row's index, Case0 to
// Case9, because GoogleTest takes only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphBadArgumentsTest,
    ::testing::Values(
        BadGraph{{}, "graph needs a trace file"},
        BadGraph{{"day.jsonl"}, "graph needs -o FILE.png, .svg or .pdf"},
        BadGraph{{"day.jsonl", "-o"}, "-o needs a value"},
        BadGraph{{"day.jsonl", "--output="}, "-o wants a file name"},
        BadGraph{{"day.jsonl", "--help=yes"}, "unknown option '--help=yes'"},
        BadGraph{{"day.jsonl", "-o", "day.jpg"}, "-o wants a file ending in .png, .svg or .pdf"},
        BadGraph{{"a.jsonl", "b.jsonl", "-o", "day.png"}, "one trace only, not also 'b.jsonl'"},
        BadGraph{{"day.jsonl", "--colour", "-o", "day.png"}, "unknown option '--colour'"},
        BadGraph{{"/no/such/trace.jsonl", "-o", "day.png"},
                 "cannot read the trace /no/such/trace.jsonl"},
        BadGraph{{"/", "-o", "day.png"}, "cannot read the trace /: it is a folder"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

// --help and the man page list what the parser takes.
TEST(GraphHelpTest, HelpManPageAndParserAgree) {
    const std::string man = manPageText();
    // Runs from the heading to the end of the page. Without the heading, find gives npos and
    // substr throws, which fails the test.
    const std::string section = man.substr(man.find(".SH GRAPH"));
    std::istringstream lines(graphUsageText());
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        // An option's line is known by two spaces and a dash; headings and continued descriptions
        // are passed over.
        if (!line.starts_with("  -")) continue;
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        std::vector<std::string> arguments{"day.jsonl", name};
        // A file name with an accepted ending leaves the parser nothing to object to, so the
        // missing trace becomes the first complaint.
        if (value == "FILE") arguments.push_back("day.svg");
        std::ostringstream out, err;
        // The trace is missing, so a good command line gets as far as reading it.
        const int status = runGraphCommand(arguments, out, err);
        if (name == "--help") {
            EXPECT_EQ(status, 0);
        } else {
            // Reaching the trace proves the option was taken, since an unknown one is refused
            // earlier.
            EXPECT_NE(err.str().find("cannot read the trace day.jsonl"), std::string::npos) << line;
        }
        // The page's roff source writes each hyphen as \-, so --help is looked for as
        // \fB\-\-help\fR, the bold marks included.
        std::string escaped;
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(section.find("\\fB" + escaped + "\\fR"), std::string::npos) << name;
        ++listed;
    }
    // If the usage text changed its indent, the loop would skip its lines and check nothing; the
    // count makes that a failure.
    EXPECT_EQ(listed, 3);
}

class GraphProgramTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // Runs the built program through the shell with its two outputs sent to files, which
    // read("err") then gives back. An end that is no ordinary exit becomes -1, which matches none
    // of the statuses the tests expect.
    int run(const std::string& arguments) {
        const std::string command = std::string(VELMO_BINARY) + " graph " + arguments + " >" +
                                    path("out") + " 2>" + path("err");
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Reads the bytes untranslated, as pictures are compared whole. A file that cannot be opened
    // reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The trace is made in this process by the simulator, not by the program under test. The plan
    // holds a pointer to the stream, which closes on return, so a program started afterwards finds
    // the whole file.
    void writeTrace(const std::string& name, long long games) {
        std::ofstream trace(path(name), std::ios::binary);
        const sim::DayPlan plan{games, false, &trace};
        sim::simulateMachine({3, 4, 1234}, plan);
    }

    testing::TempFolder folder_{"graphcmd"};
};

TEST_F(GraphProgramTest, ATraceBecomesAPictureInEachFormat) {
    writeTrace("day.jsonl", 800);
    for (const char* name : {"day.png", "day.svg", "day.pdf"}) {
        ASSERT_EQ(run(path("day.jsonl") + " -o " + path(name)), 0) << read("err");
        // The floor of 1000 bytes turns away an empty file or one holding little more than a
        // header.
        EXPECT_GT(read(name).size(), 1000u) << name;
    }
    // A PNG file starts with a byte that is no letter, so its name stands at offsets 1 to 3.
    EXPECT_EQ(read("day.png").substr(1, 3), "PNG");
    EXPECT_EQ(read("day.pdf").substr(0, 5), "%PDF-");
    // The long form with an equals sign, given before the trace, must do the same as -o after it.
    EXPECT_EQ(run("--output=" + path("eq.png") + " " + path("day.jsonl")), 0) << read("err");
    // Equal bytes from two runs also mean that nothing in the picture depends on when it was made
    // or on its file name.
    EXPECT_EQ(read("eq.png"), read("day.png"));
}

TEST_F(GraphProgramTest, ABrokenTraceNamesItsLineAndLeavesTheOldPicture) {
    writeTrace("day.jsonl", 50);
    // A good run first, so that there is an old picture for the failing run to leave alone.
    ASSERT_EQ(run(path("day.jsonl") + " -o " + path("day.png")), 0);
    const std::string before = read("day.png");
    std::ofstream(path("day.jsonl"), std::ios::app) << "{\"game\":51,\"total\":\"lots\"}\n";
    EXPECT_EQ(run(path("day.jsonl") + " -o " + path("day.png")), 2);
    EXPECT_NE(read("err").find("day.jsonl, line 52: total is not a whole number"),
              std::string::npos)
        << read("err");
    EXPECT_EQ(read("day.png"), before);
}

TEST_F(GraphProgramTest, AnUnwritablePictureIsExitTwo) {
    // The trace is good, so the refusal can come only from the picture's missing folder.
    writeTrace("day.jsonl", 50);
    EXPECT_EQ(run(path("day.jsonl") + " -o " + path("no/such/day.png")), 2);
    EXPECT_NE(read("err").find("cannot write the graph"), std::string::npos) << read("err");
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// One row: make puts the bad trace at the path it is given, and TRACE in message marks where that
// path is expected. kind becomes the test's name, so it must be unique and without spaces.
struct UnreadableTrace {
    const char* kind;
    std::function<void(const std::filesystem::path&)> make;
    std::string message;  // after "velmorantix: " and the trace's path
};

class UnreadableTraceTest : public ::testing::TestWithParam<UnreadableTrace> {};

// Each is refused at once, named with what is wrong, and no picture is made.
TEST_P(UnreadableTraceTest, IsRefusedAtOnceWithTheTraceNamed) {
    testing::TempFolder folder("trace");
    const auto trace = folder / "day.jsonl";
    GetParam().make(trace);
    LaunchOptions options;
    options.arguments = {"graph", trace.string(), "-o", (folder / "day.png").string()};
    const ProgramOutcome outcome = testing::runGuarded(options);
    // Checked first, since the exit status says nothing about a program ended by a signal.
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal << ": " << outcome.err;
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    std::string message = GetParam().message;
    // Replaces the five letters of TRACE at their first place. A message without them would make
    // replace throw.
    message.replace(message.find("TRACE"), 5, trace.string());
    // The whole error output is compared, so a second message or a missing newline fails too.
    EXPECT_EQ(outcome.err, "velmorantix: " + message + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "day.png"));
}

const std::string kMachineLine = "{\"machine_type\":1,\"setting\":6,\"streak_chance\":0}\n";

// A game line as the trace writer writes it, with one field's value replaced.
std::string gameWith(const std::string& name, const std::string& value) {
    // The name must be a field holding a plain number. For medals, at points just behind "medals":
    // and the next comma ends the value, so the two characters 97 are replaced; for regular, the
    // last field, the closing brace ends it. A list would be cut at its first inner comma.
    std::string line =
        "{\"game\":1,\"pass\":5,\"flags\":[0,0,0,0,0,0],\"stops\":[1,2,3],\"pays\":[0,0,0,0,0],"
        "\"total\":0,\"medals\":97,\"balance\":256,\"big\":0,\"regular\":0}\n";
    const std::string key = "\"" + name + "\":";
    const auto at = line.find(key) + key.size();
    line.replace(at, line.find_first_of(",}", at) - at, value);
    return line;
}

std::function<void(const std::filesystem::path&)> traceOf(std::string text) {
    // The text is captured by value because the function is called long after traceOf has
    // returned.
    return [text](const std::filesystem::path& path) { testing::makeText(path, text); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableTraceTest,
    ::testing::Values(
        UnreadableTrace{"Fifo", testing::makeFifo,
                        "cannot read the trace TRACE: it is a FIFO, not a regular file"},
        UnreadableTrace{"LinkToDevZero", testing::makeZeroLink,
                        "cannot read the trace TRACE: it is a device, not a regular file"},
        UnreadableTrace{"Folder", testing::makeFolder,
                        "cannot read the trace TRACE: it is a folder"},
        UnreadableTrace{"HugeFileOfOneLine",
                        [](const auto& path) { testing::makeSparse(path, off_t{3} << 30); },
                        "cannot read the trace TRACE: line 1 is longer than 4096 bytes"},
        UnreadableTrace{"LineTooLong",
                        traceOf(kMachineLine + gameWith("total", "0") + std::string(5000, ' ')),
                        "cannot read the trace TRACE: line 3 is longer than 4096 bytes"},
        UnreadableTrace{"MedalsPastAnyNumber", traceOf(kMachineLine + gameWith("medals", "1e308")),
                        "TRACE, line 2: medals is not a whole number"},
        UnreadableTrace{"MedalsPastAnyDay", traceOf(kMachineLine + gameWith("medals", "900000")),
                        "TRACE, line 2: medals 900000 cannot be (-33132 to 33132)"},
        UnreadableTrace{"BigBonusesBelowZero", traceOf(kMachineLine + gameWith("big", "-7")),
                        "TRACE, line 2: big -7 cannot be (0 to 32767)"},
        UnreadableTrace{"RegularBonusesPast16Bits",
                        traceOf(kMachineLine + gameWith("regular", "70000")),
                        "TRACE, line 2: regular 70000 cannot be (0 to 32767)"},
        UnreadableTrace{"BalancePast16Bits", traceOf(kMachineLine + gameWith("balance", "-40000")),
                        "TRACE, line 2: balance -40000 cannot be (-32768 to 32767)"},
        UnreadableTrace{"PayThatIsNoWholeNumber", traceOf(kMachineLine + gameWith("total", "1.5")),
                        "TRACE, line 2: total is not a whole number"},
        UnreadableTrace{"PassBeyondLongLong",
                        traceOf(kMachineLine + gameWith("pass", "99999999999999999999")),
                        "TRACE, line 2: pass is out of range"},
        UnreadableTrace{"NoSuchMachineType",
                        traceOf("{\"machine_type\":9,\"setting\":6}\n" + gameWith("total", "0")),
                        "TRACE, line 1: machine_type 9 cannot be (1 to 3)"},
        UnreadableTrace{"NoSuchSetting",
                        traceOf("{\"machine_type\":1,\"setting\":-1}\n" + gameWith("total", "0")),
                        "TRACE, line 1: setting -1 cannot be (1 to 6)"}),
    [](const auto& test) { return std::string(test.param.kind); });

// A path with a terminal's control sequence in it is shown escaped, never sent to the terminal.
TEST(GraphMessagesTest, AControlCharacterOfThePathIsEscaped) {
    std::ostringstream out, err;
    EXPECT_EQ(runGraphCommand({"/no/such/\x1b[2Jday.jsonl", "-o", "day.png"}, out, err), 2);
    // The one escape byte becomes the four characters \x1B, while the printable [2J behind it
    // stays as it is.
    EXPECT_EQ(err.str(),
              "velmorantix: cannot read the trace /no/such/\\x1B[2Jday.jsonl: No such file or "
              "directory\n");
}

}  // namespace
}  // namespace velmo
