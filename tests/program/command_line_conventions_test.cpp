// The command line as a Linux user types it, run through the program itself: long options
// abbreviated, -V, "--" ending the options, and operands named as arguments, for the game's own
// options and for each command's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

// One command line and what the program must answer to it. The strings are compared as beginnings,
// so an expected text that ends in a newline pins the whole first line, while one without it, such
// as "velmorantix: --games wants", leaves the rest of the message open.
struct Typed {
    // Also the suffix of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // The words after the program's name; a command such as "simulate" comes first.
    std::vector<std::string> arguments;
    int status;
    std::string out;  // what standard output starts with
    std::string err;  // the line standard error starts with
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Typed;
// without it a failing row would be shown as raw bytes.
void PrintTo(const Typed& typed, std::ostream* out) {
    *out << typed.name;
}

class CommandLineConventionsTest : public ::testing::TestWithParam<Typed> {};

TEST_P(CommandLineConventionsTest, IsUnderstoodAsGnuProgramsDo) {
    const Typed& typed = GetParam();
    const testing::TempFolder folder("conventions");
    folder.write("out", "");  // the launcher opens it without creating it
    LaunchOptions launch;
    launch.arguments = typed.arguments;
    // Standard output goes to a file of its own, so that text on the wrong stream fails the case.
    launch.standardOutput = (folder / "out").string();
    const ProgramOutcome outcome = RunningProgram(launch).wait();
    // A run ended by a signal has no exit status to compare, so the case stops here.
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, typed.status) << outcome.err;
    // An empty expectation matches any output: the rows with status 2 check nothing about standard
    // output.
    EXPECT_TRUE(folder.read("out").starts_with(typed.out)) << folder.read("out");
    EXPECT_TRUE(outcome.err.starts_with(typed.err)) << outcome.err;
    // Every text starts with an empty one, so the check above cannot fail for an empty
    // expectation; silence has to be asked for separately.
    if (typed.err.empty()) {
        EXPECT_EQ(outcome.err, "");
    }
}

// The version line, not the help (which starts "Usage:").
const std::string kVersionLine = "velmorantix ";

// A prefix counts when it fits one option only: "--max-p=0" reaches --max-passes, whose message
// gives the full name, while "--s" fits three options and is refused with status 2. After "--" a
// leading dash means nothing, so "-day.jsonl" is taken as the trace to read; that row relies on no
// such file being in the working directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineConventionsTest,
    ::testing::Values(
        Typed{"AbbreviatedVersion", {"--vers"}, 0, kVersionLine, ""},
        Typed{"ShortVersion", {"-V"}, 0, kVersionLine, ""},
        Typed{"AbbreviatedHelp", {"--hel"}, 0, "Usage: velmorantix", ""},
        Typed{"AbbreviatedValueOption",
              {"--max-p=0"},
              2,
              "",
              "velmorantix: --max-passes wants a whole number above 0, not '0'\n"},
        Typed{"AmbiguousPrefix",
              {"--s"},
              2,
              "",
              "velmorantix: option '--s' is ambiguous; possibilities: '--script' "
              "'--screenshot' '--scale'\n"},
        Typed{"OperandAfterHelp",
              {"--help", "extra"},
              2,
              "",
              "velmorantix: unexpected argument 'extra'\n"},
        Typed{"OptionAfterDoubleDash",
              {"--", "--help"},
              2,
              "",
              "velmorantix: unexpected argument '--help'\n"},
        Typed{"SimulateAbbreviation",
              {"simulate", "--gam", "x"},
              2,
              "",
              "velmorantix: --games wants"},
        Typed{"SimulateOperand",
              {"simulate", "extra"},
              2,
              "",
              "velmorantix: simulate: unexpected argument 'extra'\n"},
        Typed{"SimulateAmbiguous",
              {"simulate", "--m"},
              2,
              "",
              "velmorantix: simulate: option '--m' is ambiguous; possibilities:"},
        Typed{"EstimateAmbiguous",
              {"estimate", "--he"},
              2,
              "",
              "velmorantix: estimate: option '--he' is ambiguous; possibilities: '--held-out' "
              "'--help'\n"},
        Typed{"EstimateAbbreviation",
              {"estimate", "--gam", "x"},
              2,
              "",
              "velmorantix: --games wants"},
        Typed{"GraphTraceAfterDoubleDash",
              {"graph", "-o", "day.png", "--", "-day.jsonl"},
              2,
              "",
              "velmorantix: cannot read the trace -day.jsonl"},
        Typed{"GraphHasNoVersion",
              {"graph", "-V"},
              2,
              "",
              "velmorantix: graph: unknown option '-V'\n"},
        Typed{"EstimateOperandAfterDoubleDash",
              {"estimate", "--", "--help"},
              2,
              "",
              "velmorantix: estimate: unexpected argument '--help'\n"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace velmo
