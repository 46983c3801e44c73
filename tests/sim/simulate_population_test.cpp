// Simulate's population, player and parts on the command line: every distinct machine, the
// manual player, shards, the warning for repeated machines, and the merge's refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "commands/simulate_command.h"

namespace velmo {
namespace {

// Checks the simulate command at two levels. The argument tests call parseSimulateArguments
// directly and look at the options it stores or the error text it returns. The program tests start
// the built binary through a shell and judge it by exit status, stdout and stderr. Their fixture
// captures both streams in the same two files on each run, so a test must read or copy the output
// before it runs the program again.
TEST(SimulatePopulationArgumentsTest, AreStored) {
    const ParsedSimulate parsed = parseSimulateArguments(
        {"--machines", "all", "--player", "demo", "--shard", "3/7", "--machine-type", "2"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.everyDistinctMachine);
    EXPECT_EQ(parsed.options.player, sim::Player::demo);
    ASSERT_TRUE(parsed.options.shard);
    EXPECT_EQ(parsed.options.shard->k, 3);
    EXPECT_EQ(parsed.options.shard->n, 7);
    // The joined form with an equals sign must parse like the two-argument form above. The count
    // has to pass for a manual player, although 90000 is refused below when no player is named.
    const ParsedSimulate manual =
        parseSimulateArguments({"--player=manual", "--machines", "200000"});
    ASSERT_EQ(manual.error, "");
    EXPECT_EQ(manual.options.player, sim::Player::manual);
    EXPECT_EQ(manual.options.machines, 200000);
}

struct BadCase {
    std::vector<std::string> arguments;
    // A fragment of the message, so the rest of its wording may change. An empty error fails the
    // case, since a non-empty fragment is not found in it.
    std::string named;
};

class SimulatePopulationBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SimulatePopulationBadTest, IsRefusedWithTheReason) {
    const ParsedSimulate parsed = parseSimulateArguments(GetParam().arguments);
    EXPECT_NE(parsed.error.find(GetParam().named), std::string::npos) << parsed.error;
}

// The shards fail in turn for K below 1, K above N, a missing slash and, with K in range, N
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatePopulationBadTest,
    ::testing::Values(BadCase{{"--shard", "0/4"}, "--shard wants K/N"},
                      BadCase{{"--shard", "5/4"}, "not '5/4'"},
                      BadCase{{"--shard", "1of4"}, "not '1of4'"},
                      BadCase{{"--shard", "1/100001"}, "not '1/100001'"},
                      BadCase{{"--player", "robot"}, "--player wants demo, manual, skilled, perfect or all, not 'robot'"},
                      BadCase{{"--machines", "some"}, "--machines wants all or a whole number"},
                      BadCase{{"--machines", "90000"}, "only a player at the keys has more machines"},
                      BadCase{{"--machines", "all", "--player", "manual"},
                              "--machines all needs --player demo"},
                      BadCase{{"--trace", "t", "--shard", "1/2"}, "--trace plays one machine"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

class SimulatePopulationProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests running at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmo-population-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    int run(const std::string& arguments) {
        const std::string command = std::string(VELMO_BINARY) + " simulate " + arguments + " >" +
                                    (folder_ / "out").string() + " 2>" + (folder_ / "err").string();
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, so an exit code such as 2 has to be unpacked from it.
        // An abnormal end gives -1, which matches no status expected here.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_F(SimulatePopulationProgramTest, EveryDistinctMachineIsPlayedOnce) {
    ASSERT_EQ(run("--machine-type 3 --setting 2 --machines all --games 20 --json"), 0)
        << read("err");
    // 1000 machines at 20 games make 20000. The closing comma keeps 200000 from matching too.
    EXPECT_NE(read("out").find("\"machines\":1000,\"games\":20000,"), std::string::npos)
        << read("out");
    ASSERT_EQ(run("--machine-type 2 --setting 2 --machines all --games 5 --json"), 0);
    EXPECT_NE(read("out").find("\"machines\":16855,\"games\":84275,"), std::string::npos)
        << read("out");
    EXPECT_EQ(read("err").find("warning"), std::string::npos) << read("err");
}

TEST_F(SimulatePopulationProgramTest, MoreMachinesThanTheDistinctOnesAreWarnedOf) {
    // 1001 is one past the distinct machines. The run must still succeed, with the warning on
    // stderr.
    ASSERT_EQ(run("--machine-type 1 --setting 1 --machines 1001 --games 5"), 0);
    EXPECT_NE(read("err").find("warning: type 1 has 1000 distinct machines"), std::string::npos)
        << read("err");
    ASSERT_EQ(run("--machine-type 1 --setting 1 --machines 1001 --games 5 --player manual"), 0);
    EXPECT_EQ(read("err").find("warning"), std::string::npos) << "a manual player has no bound";
}

TEST_F(SimulatePopulationProgramTest, TheMergeRefusesWhatIsNotAWholeRun) {
    ASSERT_EQ(run("--machine-type 1 --setting 1 --machines 6 --games 50 --shard 1/2"), 0);
    // Kept under another name because the next run truncates out.
    std::filesystem::copy_file(folder_ / "out", folder_ / "p1");
    EXPECT_EQ(run("merge " + path("p1")), 2);
    EXPECT_NE(read("err").find("part 2 of 2 is missing"), std::string::npos) << read("err");
    // p1 alone already lacks its second part, yet the unreadable path must be named.
    EXPECT_EQ(run("merge " + path("p1") + " " + path("none")), 2);
    EXPECT_NE(read("err").find("cannot read the part " + path("none")), std::string::npos);
    EXPECT_EQ(run("merge"), 2);
    EXPECT_NE(read("err").find("needs the files of the parts"), std::string::npos);
    EXPECT_EQ(run("merge --colour " + path("p1")), 2);
    EXPECT_NE(read("err").find("unknown option '--colour'"), std::string::npos);
    // Speaks for the last refusal only, since each run empties out first.
    EXPECT_EQ(read("out"), "");
}

}  // namespace
}  // namespace velmo
