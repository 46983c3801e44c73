// The worker threads follow the cores the process may use: its affinity mask and its control
// group's CPU quota, as a user meets them at the command line under taskset or in a container.
#include "sim/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmo::sim {
namespace {

TEST(CoresOfQuotaTest, ReadsTheQuotaInWholeCoresRoundedUp) {
    struct Case {
        const char* text;
        std::optional<int> cores;
    };
    const Case cases[] = {
        {"max 100000", std::nullopt},     // no quota
        {"max 100000\n", std::nullopt},   // as the file has it
        {"100000 100000", 1},             // one core
        {"150000 100000\n", 2},           // a part of a core takes a thread
        {"50000 100000", 1},              // less than a core still runs one
        {"1600000 100000", 16},           // 16 cores
        {"", std::nullopt},               // an empty file
        {"100000", std::nullopt},         // no period
        {"0 100000", std::nullopt},       // not a quota
        {"-1 100000", std::nullopt},      // cgroup v1's "none"
        {"100000 0", std::nullopt},       // no period to divide by
        {"abc 100000", std::nullopt},     // not a number
        {"100000 10000x", std::nullopt},  // trailing rubbish
    };
    for (const Case& c : cases) EXPECT_EQ(coresOfQuota(c.text), c.cores) << '"' << c.text << '"';
}

TEST(UsableCoresTest, NeverMoreThanTheAffinityMaskAllows) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    const int allowed = CPU_COUNT(&set);
    EXPECT_EQ(coresInAffinity(), allowed);
    EXPECT_GE(usableCores(), 1);
    EXPECT_LE(usableCores(), allowed);
}

// The simulate command under taskset, its stderr kept: the speed line names the threads it ran.
std::string threadsLineUnder(const std::string& cpus, const std::filesystem::path& err) {
    const std::string command = "taskset -c " + cpus + " " + std::string(VELMO_BINARY) +
                                " simulate --machine-type 3 --setting 1 --machines 4 --games 50 "
                                ">/dev/null 2>" +
                                err.string();
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
    std::ifstream in(err);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(UsableCoresTest, SimulateRunsOneThreadPerCoreItMayUse) {
    if (std::system("taskset -c 0 true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no taskset";
    const auto err = std::filesystem::temp_directory_path() /
                     ("velmo-cores-" + std::to_string(::getpid()) + ".err");
    EXPECT_NE(threadsLineUnder("0", err).find("200 games on 1 thread in"), std::string::npos);
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    if (CPU_ISSET(0, &set) && CPU_ISSET(1, &set)) {
        // Two processors, unless a quota of one core holds them both.
        const std::string expected =
            coresOfCgroupQuota().value_or(2) >= 2 ? "on 2 threads in" : "on 1 thread in";
        EXPECT_NE(threadsLineUnder("0,1", err).find(expected), std::string::npos);
    }
    std::filesystem::remove(err);
}

}  // namespace
}  // namespace velmo::sim
