// --english changes only the letters: a headless run with it leaves the same trace, record, bonus
// log, sound and exit status as without, through the menu, the notices, a big bonus, the coin-out
// farewell and a fault report; only the screen differs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_folder.h"

namespace velmo {
namespace {

struct EnglishCase {
    const char* name;
    const char* script;
    // The saved record to start from; empty for a first run.
    std::string record;
    const char* maxPasses;
};

// Runs the case in folder/<data>; gives the exit status.
int run(const testing::TempFolder& folder, const EnglishCase& c, const std::string& data,
        bool english) {
    std::filesystem::create_directories(folder / data);
    if (!c.record.empty()) folder.write(data + "/VELCOIN.DAT", c.record);
    const auto in = [&](const char* name) { return (folder / data / name).string(); };
    const std::string command = std::string(VELMO_BINARY) + " --headless --script " +
                                (folder / "script").string() + " --data-dir " +
                                (folder / data).string() + " --clock 12:00:00.00 --max-passes " +
                                c.maxPasses + " --trace " + in("trace.jsonl") + " --audio-out " +
                                in("audio.wav") + " --screenshot " + in("screen.png") +
                                (english ? " --english" : "") + " >/dev/null 2>" + in("stderr");
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class EnglishRunTest : public ::testing::TestWithParam<EnglishCase> {};

TEST_P(EnglishRunTest, OnlyTheLettersDiffer) {
    const EnglishCase& c = GetParam();
    testing::TempFolder folder("english");
    folder.write("script", c.script);
    const int japanese = run(folder, c, "japanese", false);
    const int english = run(folder, c, "english", true);
    EXPECT_EQ(english, japanese);
    for (const char* file : {"trace.jsonl", "VELCOIN.DAT", "VELMO1.DAT", "audio.wav"}) {
        EXPECT_EQ(folder.read(std::string("english/") + file),
                  folder.read(std::string("japanese/") + file))
            << file;
    }
    EXPECT_NE(folder.read("english/screen.png"), folder.read("japanese/screen.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EnglishRunTest,
    ::testing::Values(
        // Wrong answers at the menu, then the reel weight and the demonstration notices.
        EnglishCase{"menu_and_notices", "line 7\nline x\nline 3\nkey 30 !\nkey 40 $\nkey 300 /\n",
                    "", "400"},
        // The forced-bonus program's demonstration reaches its first big bonus.
        EnglishCase{"big_bonus", "line 1\n",
                    testing::recordBytes({100, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 1}), "1500"},
        EnglishCase{"coin_out", "line 3\nkey 1 $\n", "", "5000"},
        // A record of five numbers: ERR=62.
        EnglishCase{"fault", "line 3\nkey 5 0\n", testing::recordBytes({5, 0, 1, 2, 0}), "100"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace velmo
