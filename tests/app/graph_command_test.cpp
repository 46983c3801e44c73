// The graph command through the program: a picture from a trace, and every bad argument or
// broken trace refused with exit status 2 and nothing written.
#include "app/graph_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "sim/simulated_machine.h"

namespace velmo {
namespace {

// One refused command line: the arguments after the word graph, and a piece of text that the error
// output must contain.
struct BadGraph {
    std::vector<std::string> arguments;
    std::string named;
};

// The fixture adds nothing of its own; it exists so that TEST_P can be run once for each BadGraph.
class GraphBadArgumentsTest : public ::testing::TestWithParam<BadGraph> {};

// Calls the command in this process with string streams, so the messages are checked without files
// or a shell. The reason must go to the error stream, and the normal output must stay empty.
TEST_P(GraphBadArgumentsTest, IsRefusedWithTheReasonNamed) {
    std::ostringstream out, err;
    EXPECT_EQ(runGraphCommand(GetParam().arguments, out, err), 2);
    EXPECT_NE(err.str().find(GetParam().named), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

// No trace is created for these rows, so those naming day.jsonl expect the fault in the arguments
// to be reported, not an unreadable trace. Test names come from the row's position (Case0, Case1),
// so a row inserted in the middle renames the later ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphBadArgumentsTest,
    ::testing::Values(
        BadGraph{{}, "graph needs a trace file"},
        BadGraph{{"day.jsonl"}, "graph needs -o FILE.png, .svg or .pdf"},
        BadGraph{{"day.jsonl", "-o"}, "-o wants a file name"},
        BadGraph{{"day.jsonl", "-o", "day.jpg"}, "-o wants a file ending in .png, .svg or .pdf"},
        BadGraph{{"a.jsonl", "b.jsonl", "-o", "day.png"}, "one trace only, not also 'b.jsonl'"},
        BadGraph{{"day.jsonl", "--colour", "-o", "day.png"}, "unknown option '--colour'"},
        BadGraph{{"/no/such/trace.jsonl", "-o", "day.png"},
                 "cannot read the trace /no/such/trace.jsonl"},
        BadGraph{{"/", "-o", "day.png"}, "cannot read the trace /: it is a folder"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

class GraphProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the folders of tests apart when several run at
        // the same time.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmo-graphcmd-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // Runs the built program through the shell and returns its exit status, or -1 if it did not
    // exit normally. Each run overwrites the files out and err, so read("err") gives the messages
    // of the latest run. The arguments reach the shell unquoted and must hold no spaces or shell
    // characters.
    int run(const std::string& arguments) {
        const std::string command = std::string(VELMO_BINARY) + " graph " + arguments + " >" +
                                    path("out") + " 2>" + path("err");
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stream is closed when this function returns, so the trace is completely written before a
    // program run reads it.
    void writeTrace(const std::string& name, long long games) {
        std::ofstream trace(path(name), std::ios::binary);
        const sim::DayPlan plan{games, false, &trace};
        sim::simulateMachine({3, 4, 1234}, plan);
    }

    std::filesystem::path folder_;
};

TEST_F(GraphProgramTest, ATraceBecomesAPictureInEachFormat) {
    writeTrace("day.jsonl", 800);
    for (const char* name : {"day.png", "day.svg", "day.pdf"}) {
        ASSERT_EQ(run(path("day.jsonl") + " -o " + path(name)), 0) << read("err");
        EXPECT_GT(read(name).size(), 1000u) << name;
    }
    // A PNG file starts with one non-letter byte, so its three letters are found from offset 1.
    EXPECT_EQ(read("day.png").substr(1, 3), "PNG");
    EXPECT_EQ(read("day.pdf").substr(0, 5), "%PDF-");
    // Here the option comes before the trace and is spelled --output=. The picture must equal
    // day.png byte for byte, which holds only while drawing the same trace twice gives the same
    // bytes; a time stamp in the file would break it.
    EXPECT_EQ(run("--output=" + path("eq.png") + " " + path("day.jsonl")), 0) << read("err");
    EXPECT_EQ(read("eq.png"), read("day.png"));
}

TEST_F(GraphProgramTest, ABrokenTraceNamesItsLineAndLeavesTheOldPicture) {
    writeTrace("day.jsonl", 50);
    ASSERT_EQ(run(path("day.jsonl") + " -o " + path("day.png")), 0);
    const std::string before = read("day.png");
    std::ofstream(path("day.jsonl"), std::ios::app) << "{\"game\":51,\"total\":\"lots\"}\n";
    EXPECT_EQ(run(path("day.jsonl") + " -o " + path("day.png")), 2);
    EXPECT_NE(read("err").find("day.jsonl, line 52: not a game line"), std::string::npos)
        << read("err");
    // The picture of the first run must be unchanged, so a failing run may not empty or replace
    // the output before the whole trace has been read.
    EXPECT_EQ(read("day.png"), before);
}

TEST_F(GraphProgramTest, AnUnwritablePictureIsExitTwo) {
    writeTrace("day.jsonl", 50);
    // The folder no/such is never created, so the trace is readable and the failure comes from
    // writing the picture.
    EXPECT_EQ(run(path("day.jsonl") + " -o " + path("no/such/day.png")), 2);
    EXPECT_NE(read("err").find("cannot write the graph"), std::string::npos) << read("err");
}

}  // namespace
}  // namespace velmo
