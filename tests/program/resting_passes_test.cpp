// A headless run at rest between its script's keys plays those passes at once: the same trace,
// record, bonus log, screenshot, sound and exit as the run that plays every pass one by one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace velmo {
namespace {

// A record with 420 medals, the reel weight 6 and the demonstration off.
const std::string kRecord = testing::recordBytes({420, 0, 3, 2, 0, 0, 0, 6, 0, 0, 0, 57, 0});

// `games` games played by keys: the lever, the three stops a few passes apart, then a rest of 0
// to `rest` passes before the next lever. `between` is put in before every fifth lever.
std::string gamesByKeys(unsigned seed, int games, int rest, const std::string& between = "") {
    std::mt19937 random(seed);
    std::string script = "line 3\n";
    long long pass = 2;
    const auto key = [&](const std::string& k) {
        script += "key " + std::to_string(pass) + " " + k + "\n";
    };
    for (int game = 0; game < games; ++game) {
        if (game % 5 == 4) {
            for (const char k : between) {
                key(std::string(1, k));
                pass += 1 + random() % 60;
            }
        }
        key("0");
        for (const char* stop : {"1", "2", "3"}) {
            pass += 1 + random() % 9;
            key(stop);
        }
        pass += 6 + random() % (rest + 1);
    }
    key("/");
    return script;
}

struct Outputs {
    int status = -1;
    std::vector<std::string> files;
};

class RestingPassesTest : public ::testing::Test {
protected:
    // Runs the script in a folder of its own, every pass played or not, and reads every output.
    Outputs run(const std::string& name, const std::string& script, const std::string& extra,
                bool everyPass) const {
        const std::filesystem::path at = folder_ / name;
        std::filesystem::create_directories(at / "data");
        folder_.write(name + "/data/VELCOIN.DAT", kRecord);
        folder_.write(name + "/script", script);
        const std::string command =
            "cd " + at.string() + " && " + (everyPass ? "VELMORANTIX_EVERY_PASS=1 " : "") +
            VELMO_BINARY +
            " --headless --script script --data-dir data --trace trace.jsonl --record record"
            " --screenshot screen.png --clock 10:01:16.00 " +
            extra + " >stdout 2>stderr";
        const int raw = std::system(command.c_str());
        Outputs out;
        out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        for (const char* file : {"trace.jsonl", "record", "data/VELCOIN.DAT", "data/VELMO1.DAT",
                                 "screen.png", "audio.wav", "stdout", "stderr"}) {
            out.files.push_back(folder_.read(name + "/" + file));
        }
        return out;
    }

    testing::TempFolder folder_{"resting"};
};

TEST_F(RestingPassesTest, PassesAtRestPlayedAtOnceLeaveEveryOutputAsPlayedOneByOne) {
    const std::string withSound = "--audio-out audio.wav";
    const struct {
        const char* name;
        std::string script;
        std::string extra;
    } cases[] = {
        {"no rest", gamesByKeys(1, 40, 0), withSound},
        {"rests of a pass or two", gamesByKeys(2, 40, 2), withSound},
        {"rests up to 30", gamesByKeys(3, 40, 30), withSound},
        // Some games end with a pair of 1s: the bonus lamp flashes at rest.
        {"300 games, rests up to 400", gamesByKeys(4, 300, 400), ""},
        {"the demonstration on and off", gamesByKeys(5, 40, 200, "$$"), withSound},
        {"reel weight 0 (44 steps on from 6)", gamesByKeys(6, 20, 300, std::string(44, '!')), ""},
        {"a pass limit within a rest", "line 3\nkey 3 0\nkey 5 1\nkey 6 2\nkey 7 3\nkey 9000 /\n",
         "--max-passes 4321 " + withSound},
        {"a rest before the first key", "line 1\nkey 5000 /\n", withSound},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = "case" + std::to_string(++index);
        const Outputs atOnce = run(folder + "-at-once", c.script, c.extra, false);
        const Outputs oneByOne = run(folder + "-one-by-one", c.script, c.extra, true);
        EXPECT_EQ(atOnce.status, oneByOne.status);
        ASSERT_FALSE(atOnce.files[0].empty());
        for (std::size_t i = 0; i < atOnce.files.size(); ++i) {
            EXPECT_TRUE(atOnce.files[i] == oneByOne.files[i]) << "output " << i << " differs";
        }
    }
}

// A billion passes at rest, which one by one take some twenty minutes: the run ends on its key.
TEST_F(RestingPassesTest, ABillionPassesAtRestEndOnTheScriptsKey) {
    const Outputs out = run("billion", "line 3\nkey 1000000000 /\n", "", false);
    EXPECT_EQ(out.status, 0);
    EXPECT_NE(out.files[1].find("key 1000000000 /"), std::string::npos) << out.files[1];
}

}  // namespace
}  // namespace velmo
