// A simulated machine plays game for game as the real program does headless in demonstration
// mode from the same start: the same switch-on time, machine type and setting.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "sim/simulated_machine.h"

namespace velmo::sim {
namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int field(const std::string& line, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(line, match, std::regex("\"" + name + "\":(-?[0-9]+)"))) {
        ADD_FAILURE() << name << " missing in " << line;
        return -1;
    }
    return std::stoi(match[1]);
}

// The program headless, as switched on at `second` with a record of kHeldMedals medals, no
// bonuses and the demonstration on; its trace lines without t_ms.
class HeadlessMachine {
public:
    HeadlessMachine(int machineType, int second, long long passes) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmo-sim-" + std::to_string(::getpid()) + "-" + std::to_string(machineType) +
                   "-" + std::to_string(second));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
        std::ofstream(folder_ / "data" / "VELCOIN.DAT", std::ios::binary) << savedRecord();
        std::ofstream(folder_ / "script.txt") << "line " << machineType << "\n";
        char clock[40];
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d.00", second / 3600, second / 60 % 60,
                      second % 60);
        const std::string command = std::string(VELMO_BINARY) + " --headless --script " +
                                    (folder_ / "script.txt").string() + " --data-dir " +
                                    (folder_ / "data").string() + " --clock " + clock +
                                    " --max-passes " + std::to_string(passes) + " --trace " +
                                    (folder_ / "trace").string();
        status_ = std::system(command.c_str());
        lines_ = linesOf(
            std::regex_replace(readText(folder_ / "trace"), std::regex(",\"t_ms\":[0-9]+"), ""));
    }
    ~HeadlessMachine() { std::filesystem::remove_all(folder_); }

    bool ranToItsEnd() const { return WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    static std::string savedRecord() {
        std::string record;
        for (int line = 1; line <= 13; ++line) {
            const int value = line == 1 ? kHeldMedals : line == 13 ? 1 : 0;
            record += " " + std::to_string(value) + " \r\n";
        }
        return record;
    }

    std::filesystem::path folder_;
    int status_ = -1;
    std::vector<std::string> lines_;
};

struct AgreementCase {
    int machineType;
    int second;  // switch-on time, seconds after midnight
};

class HeadlessAgreementTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(HeadlessAgreementTest, EveryGameAsTheProgramPlaysIt) {
    const AgreementCase c = GetParam();
    const HeadlessMachine headless(c.machineType, c.second, 60000);
    ASSERT_TRUE(headless.ranToItsEnd());
    const auto& expected = headless.lines();
    ASSERT_GT(expected.size(), 1000u);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        // Below 0 or at 30000 the program's own count would stop following bet and pay.
        ASSERT_GT(field(expected[i], "medals"), 0);
        ASSERT_LT(field(expected[i], "medals"), 30000);
    }

    // The program drew its setting; the simulated machine is given the same one.
    std::ostringstream trace;
    const DayPlan plan{static_cast<long long>(expected.size()) - 1, true, &trace};
    const MachineStats stats =
        simulateMachine({c.machineType, field(expected[0], "setting"), c.second}, plan);
    EXPECT_FALSE(stats.breach.has_value());
    const auto simulated = linesOf(trace.str());
    ASSERT_EQ(simulated.size(), expected.size());
    // The machine lines name the same switch-on second; the program's keys come from its script,
    // the simulated machine's from the demonstration.
    EXPECT_EQ(field(expected[0], "seed"), c.second);
    const std::string scripted =
        std::regex_replace(expected[0], std::regex("\"player\":\"script\""), "\"player\":\"demo\"");
    EXPECT_NE(scripted, expected[0]);
    EXPECT_EQ(simulated[0], scripted);
    for (std::size_t i = 1; i < expected.size(); ++i)
        ASSERT_EQ(simulated[i], expected[i]) << "line " << i;
}

// Noon, the first second of the day, the last one, and times whose minutes and seconds or whose
// seconds modulo 1000 are large.
INSTANTIATE_TEST_SUITE_P(SwitchOnTimes, HeadlessAgreementTest,
                         ::testing::Values(AgreementCase{1, 43200}, AgreementCase{2, 43200},
                                           AgreementCase{3, 43200}, AgreementCase{2, 0},
                                           AgreementCase{1, 86399}, AgreementCase{3, 3599},
                                           AgreementCase{2, 35999}, AgreementCase{3, 61234}),
                         [](const auto& test) {
                             return "Type" + std::to_string(test.param.machineType) + "At" +
                                    std::to_string(test.param.second);
                         });

}  // namespace
}  // namespace velmo::sim
