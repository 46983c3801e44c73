// The program in its window, run on SDL's dummy video and audio drivers: a scripted session
// leaves what the headless run of the same script leaves, with or without an audio device; a
// request to stop saves; closing at the menu saves nothing; a fault is reported and shown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "support/temp_folder.h"

namespace velmo {
namespace {

struct RunResult {
    int status;
    std::string err;
};

// Two short games: a window run is real time, 28 passes a second.
const char* kTwoGames =
    "line 3\n"
    "key 3 0\n"
    "key 12 1\n"
    "key 20 2\nkey 21 2\nkey 22 2\nkey 23 2\nkey 24 2\nkey 25 2\nkey 26 2\nkey 27 2\nkey 28 2\n"
    "key 32 3\n"
    "key 45 0\n"
    "key 52 1\n"
    "key 58 2\nkey 59 2\nkey 60 2\nkey 61 2\nkey 62 2\nkey 63 2\nkey 64 2\nkey 65 2\nkey 66 2\n"
    "key 70 3\n"
    "key 85 /\n"
    // Leaves the farewell screen one pass after the quit.
    "key 86 x\n";

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_ / "window");
        std::filesystem::create_directories(folder_ / "headless");
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string read(const std::string& name) const { return folder_.read(name); }
    void write(const std::string& name, const std::string& bytes) const {
        folder_.write(name, bytes);
    }
    static std::string record(std::initializer_list<int> values) {
        return testing::recordBytes(values);
    }
    static std::vector<int> numbers(const std::string& text) { return testing::recordValues(text); }

    // Runs `shell` through bash with a time limit, so a window that never closes fails the test.
    RunResult shell(const std::string& command) const {
        const std::string full =
            "timeout 60 bash -c '" + command + "' 2>" + path("stderr.txt") + " >/dev/null";
        const int raw = std::system(full.c_str());
        return RunResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read("stderr.txt")};
    }

    // The program on `script` with the data folder `data`, the clock at noon and a trace.
    std::string command(const std::string& environment, const std::string& data,
                        const std::string& extra = "") const {
        // A settings folder of the test's own: the player's settings play no part. The window
        // speaks Japanese under a Japanese locale, as the machine did.
        return environment + " LC_ALL=ja_JP.UTF-8 XDG_CONFIG_HOME=" + path("config") + " " +
               VELMO_BINARY + " --script " + path("script.txt") + " --data-dir " + path(data) +
               " --clock 12:00:00.00 --trace " + path(data + "/trace.jsonl") + " " + extra;
    }

    RunResult window(const std::string& audioDriver, const std::string& extra = "") const {
        return shell(
            command("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=" + audioDriver, "window", extra));
    }
    RunResult headless() const { return shell(command("", "headless", "--headless")); }

    static std::string withoutTimes(const std::string& trace) {
        return std::regex_replace(trace, std::regex(",\"t_ms\":[0-9]+"), "");
    }

    void expectSameAsHeadless() const {
        for (const char* file : {"VELCOIN.DAT", "VELMO1.DAT"}) {
            EXPECT_EQ(read(std::string("window/") + file), read(std::string("headless/") + file))
                << file;
        }
        const std::string trace = read("headless/trace.jsonl");
        EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3) << trace;
        EXPECT_EQ(withoutTimes(read("window/trace.jsonl")), withoutTimes(trace));
    }

    // Shell words that wait until the window's record differs from the one it started with: the
    // first game paid (or the quit) has been saved.
    std::string untilAGameIsSaved() const {
        std::filesystem::copy_file(path("window/VELCOIN.DAT"), path("first.dat"),
                                   std::filesystem::copy_options::overwrite_existing);
        return "while cmp -s " + path("first.dat") + " " + path("window/VELCOIN.DAT") +
               "; do sleep 0.02; done;";
    }

    // The medals saved at the end are the last game's, less the bet of the game in play: the
    // end saved it, after the saves of the games paid (which the trace shows).
    void expectTheGameInPlaySaved(int medals) const {
        const std::string trace = read("window/trace.jsonl");
        std::vector<int> paid;
        const std::regex game("\"game\":[0-9]+.*\"medals\":([0-9]+)");
        for (std::sregex_iterator it(trace.begin(), trace.end(), game), end; it != end; ++it)
            paid.push_back(std::stoi((*it)[1].str()));
        ASSERT_FALSE(paid.empty()) << trace;
        EXPECT_LT(medals, paid.back()) << trace;
        EXPECT_GE(medals, paid.back() - 3) << trace;
    }

    testing::TempFolder folder_{"window"};
};

TEST_F(WindowRunTest, AScriptedSessionLeavesWhatTheHeadlessRunLeaves) {
    write("script.txt", kTwoGames);
    const RunResult run = window("dummy");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(headless().status, 0);
    expectSameAsHeadless();
    // The window's trace is stamped in real time: the second game is paid at pass 70 or later.
    const std::string last =
        read("window/trace.jsonl").substr(read("window/trace.jsonl").rfind("\"t_ms\":"));
    EXPECT_GE(std::stoll(last.substr(7)), 70 * 1000 / 28) << last;
}

TEST_F(WindowRunTest, WithoutAnAudioDeviceTheGameGoesOnSilentlyAtTheSamePace) {
    write("script.txt", kTwoGames);
    const RunResult run = window("nonexistent");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto said = [&](const std::string& text) {
        std::size_t count = 0;
        for (auto at = run.err.find(text); at != std::string::npos; at = run.err.find(text, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(said("no audio device"), 1u) << run.err;
    ASSERT_EQ(headless().status, 0);
    expectSameAsHeadless();
}

// ALSA with no sound card prints lines of its own unless its handler is replaced: only the
// game's one message may show. (On a computer whose ALSA opens a device there is nothing to say.)
TEST_F(WindowRunTest, WithoutASoundCardOnlyTheGamesOwnMessageShows) {
    write("script.txt", kTwoGames);
    const RunResult run = window("alsa");
    ASSERT_EQ(run.status, 0) << run.err;
    if (run.err.empty()) GTEST_SKIP() << "ALSA opened a device here";
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// SIGTERM, SIGINT (Ctrl+C) and SIGHUP (the terminal closed) all save as the quit key does: the
// game in play too, whose bet is taken, after the games saved as they were paid.
TEST_F(WindowRunTest, ATerminationRequestSavesAsTheQuitKeyDoes) {
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(signal);
        write("window/VELCOIN.DAT", record({20000, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 1}));
        write("script.txt", "line 3\n");
        const RunResult run =
            shell(command("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "window") + " & pid=$!; " +
                  untilAGameIsSaved() + " kill -" + signal + " $pid; wait $pid");
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<int> saved = numbers(read("window/VELCOIN.DAT"));
        ASSERT_EQ(saved.size(), 13u);
        expectTheGameInPlaySaved(saved[0]);
        EXPECT_EQ(saved[12], 1) << "the demonstration switch is kept";
    }
}

// Killed outright (SIGKILL, a crash, the power) the window has saved every game paid: the record
// is the one a quit after the second game saves, byte for byte. The trace is put in place only
// when the run ends, so a killed run leaves none under its name rather than half of one.
TEST_F(WindowRunTest, AKilledWindowHasSavedEveryGamePaid) {
    write("script.txt", kTwoGames);
    ASSERT_EQ(headless().status, 0);
    std::string script = kTwoGames;
    // The quit long after the second game, so that the kill comes first.
    script.replace(script.find("key 85 /\nkey 86 x\n"), std::string::npos, "key 2000 /\n");
    write("script.txt", script);
    const std::string trace = path("window/trace.jsonl");
    // The kill comes once the window's record is the one the headless quit after two games saved.
    const RunResult run =
        shell(command("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "window") + " & pid=$!; " +
              "until cmp -s " + path("window/VELCOIN.DAT") + " " + path("headless/VELCOIN.DAT") +
              "; do sleep 0.02; done; kill -KILL $pid; wait $pid");
    EXPECT_EQ(run.status, 128 + SIGKILL) << run.err;
    for (const char* file : {"VELCOIN.DAT", "VELMO1.DAT"}) {
        EXPECT_EQ(read(std::string("window/") + file), read(std::string("headless/") + file))
            << file;
    }
    EXPECT_FALSE(std::filesystem::exists(trace)) << "a killed run left a trace under its name";
}

// The X server going away mid-game ("X connection broken") saves the game as SIGTERM does and
// keeps the trace, then ends with exit status 1 and a message. Run on Xvfb, killed under it.
TEST_F(WindowRunTest, LosingTheDisplaySavesTheGame) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    write("window/VELCOIN.DAT", record({20000, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 1}));
    write("script.txt", "line 3\n");
    const std::string display = path("display.txt");
    // The display goes once a game has been played and saved. The server does not reset when
    // xdotool, its only other client, leaves, which would drop the game's connection with it.
    const RunResult run =
        shell("Xvfb -displayfd 3 -nolisten tcp -noreset 3>" + display + " 2>/dev/null & x=$!; " +
              "while [ ! -s " + display + " ]; do sleep 0.05; done; " +
              command("DISPLAY=:$(cat " + display + ") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy",
                      "window") +
              " & pid=$!; DISPLAY=:$(cat " + display +
              ") timeout 30 xdotool search --sync --name \"^VELMORANTIX\" >/dev/null 2>&1; " +
              untilAGameIsSaved() + " kill $x; wait $pid");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("the connection to the display was lost; the game was saved"),
              std::string::npos)
        << run.err;
    const std::vector<int> saved = numbers(read("window/VELCOIN.DAT"));
    ASSERT_EQ(saved.size(), 13u);
    expectTheGameInPlaySaved(saved[0]);
}

// A key scripted for the farthest pass there is holds the last screen until the window is
// closed, instead of an overflowed hold time that ends it at once.
TEST_F(WindowRunTest, AKeyForTheFarthestPassHoldsTheLastScreen) {
    // Written as the game does not write it, so that the quit's save shows in the file.
    write("window/VELCOIN.DAT",
          "500\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n6\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    write("script.txt", "line 3\nkey 2 /\nkey 9223372036854775807 0\n");
    // Still there a second after the quit has saved.
    const RunResult run = shell(command("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "window") +
                                " & pid=$!; " + untilAGameIsSaved() +
                                " sleep 1; kill -0 $pid && echo held >&2;"
                                " kill -TERM $pid; wait $pid");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("held"), std::string::npos) << run.err;
    EXPECT_EQ(read("window/VELCOIN.DAT"), record({500, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
}

TEST_F(WindowRunTest, ClosingAtTheMenuEndsWithoutTouchingTheRecord) {
    const std::string before = record({555, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0});
    write("window/VELCOIN.DAT", before);
    write("script.txt", "# no answer for the menu: the window waits for the keyboard\n");
    const RunResult run = shell(command("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "window") +
                                " & pid=$!; sleep 1; kill -TERM $pid; wait $pid");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read("window/VELCOIN.DAT"), before);
    EXPECT_FALSE(std::filesystem::exists(path("window/VELMO1.DAT")));
}

TEST_F(WindowRunTest, AFaultIsReportedAndItsScreenKeptUntilAKey) {
    const std::string shortRecord = record({5, 0, 0});
    write("window/VELCOIN.DAT", shortRecord);
    write("script.txt", "line 3\nkey 1 x\n");
    const RunResult run = window("dummy");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ファイルの終わりに達しました(ERR=62)"), std::string::npos) << run.err;
    EXPECT_TRUE(std::regex_search(run.err,
                                  std::regex("module=VELMO1   at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << run.err;
    EXPECT_EQ(read("window/VELCOIN.DAT"), shortRecord);
}

TEST_F(WindowRunTest, NoDisplayIsExitTwoWithAWayOut) {
    write("script.txt", kTwoGames);
    const RunResult run = shell(command("SDL_VIDEODRIVER=nonexistent", "window"));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot open the window"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace velmo
