// The program run headless as a player's script drives it: traces, files and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "support/temp_folder.h"

namespace velmo {
namespace {

// The status is -1 when the program did not end by an ordinary exit.
struct RunResult {
    int status;
    std::string err;
};

class HeadlessRunTest : public ::testing::Test {
protected:
    // The data folder starts empty, so a test that writes no VELCOIN.DAT gets the program's first
    // run.
    void SetUp() override { std::filesystem::create_directories(folder_ / "data"); }

    std::filesystem::path path(const std::string& name) const { return folder_ / name; }
    std::string read(const std::string& name) const { return folder_.read(name); }
    void write(const std::string& name, const std::string& bytes) const {
        folder_.write(name, bytes);
    }
    static std::string record(std::initializer_list<int> values) {
        return testing::recordBytes(values);
    }

    // Runs the program headless on `script` with the data folder, the clock at noon and `extra`.
    RunResult run(const std::string& script, const std::string& extra = "") const {
        // The script is written anew for each call, so a test may run the program twice with
        // different scripts. Options in extra come last on the command line, and the error output
        // is read back once the program has ended.
        write("script.txt", script);
        const std::string command = std::string(VELMO_BINARY) + " --headless --script " +
                                    path("script.txt").string() + " --data-dir " +
                                    path("data").string() + " --clock 12:00:00.00 " + extra +
                                    " 2>" + path("stderr.txt").string() + " >/dev/null";
        const int raw = std::system(command.c_str());
        return RunResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read("stderr.txt")};
    }

    std::vector<std::string> traceLines() const {
        std::istringstream in(read("trace.jsonl"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    testing::TempFolder folder_{"run"};
};

// The quotes around the name keep it from matching the tail of a longer one. If the field is
// missing, the failure is noted with the line, and then stoll throws on the empty match and ends
// the test.
long long field(const std::string& line, const std::string& name) {
    const std::regex pattern("\"" + name + "\":(-?[0-9]+)");
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) ADD_FAILURE() << name << " missing in " << line;
    return std::stoll(match[1]);
}

// The menu is answered with 3, key 0 starts the game, keys 1 to 3 stop the reels and / quits. Key
// 2 is pressed at nine passes in a row, yet the test expects a single game.
const char* kOneGame =
    "line 3\n"
    "key 3 0\n"
    "key 30 1\n"
    "key 60 2\nkey 61 2\nkey 62 2\nkey 63 2\nkey 64 2\nkey 65 2\nkey 66 2\nkey 67 2\nkey 68 2\n"
    "key 90 3\n"
    "key 200 /\n";

TEST_F(HeadlessRunTest, AScriptedGameIsTracedAndSaved) {
    const RunResult result = run(kOneGame, "--trace " + path("trace.jsonl").string());
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = traceLines();
    ASSERT_EQ(lines.size(), 2u);
    // The seed is the clock in seconds since midnight: 12 * 3600 = 43200. The setting is left open
    // within 1 to 6.
    EXPECT_TRUE(std::regex_match(
        lines[0],
        std::regex(
            R"(\{"machine_type":3,"setting":[1-6],"streak_chance":0,"player":"script","seed":43200,"switched_on":"12:00:00"\})")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(
        lines[1],
        std::regex(R"(\{"game":1,"pass":3,"flags":\[[01](,[01]){5}\],"stops":\[\d+,\d+,\d+\],)"
                   R"("pays":\[\d+(,\d+){4}\],"total":\d+,"medals":\d+,"balance":\d+,"big":\d+,)"
                   R"("regular":\d+,"t_ms":\d+\})")))
        << lines[1];
    const long long total = field(lines[1], "total");
    // A first run starts with 100 medals and the game costs 3, so 97 are left before the payout is
    // added.
    EXPECT_EQ(field(lines[1], "medals"), 97 + total);
    // The record: the medals as the game left them, reel weight 6, one game since the last
    // bonus, demonstration off.
    const std::string saved = read("data/VELCOIN.DAT");
    EXPECT_EQ(saved,
              record({static_cast<int>(97 + total), 0, static_cast<int>(field(lines[1], "big")),
                      static_cast<int>(field(lines[1], "regular")), 0, 0, 0, 6, 0, 0, 0, 1, 0}));
}

// A recorded run played again from its record: the same trace, record and log. Keys the game
// took at later passes than scripted (two at one pass) are written at the passes they were taken.
TEST_F(HeadlessRunTest, ARecordedRunPlaysAgainToTheSameTraceAndFiles) {
    // The answer 7 is outside the menu and makes it ask again. The two 0 keys at pass 3 are the
    // case where one must wait for the next pass, and the second round of keys gives another game.
    const std::string script = std::string("line 7\nline 3\nkey 3 0\nkey 3 0\nkey 9 !\n") +
                               "key 30 1\nkey 60 2\nkey 60 3\nkey 61 2\nkey 90 3\nkey 95 0\n" +
                               "key 120 1\nkey 140 2\nkey 160 3\nkey 200 /\n";
    const std::string trace = "--trace " + path("trace.jsonl").string();
    ASSERT_EQ(run(script, trace + " --record " + path("session.txt").string()).status, 0);
    const std::string firstTrace = read("trace.jsonl");
    const std::string firstRecord = read("data/VELCOIN.DAT");
    const std::string firstLog = read("data/VELMO1.DAT");
    const std::string session = read("session.txt");
    // The second 0 key is written at pass 4, where it was taken, and the clock comes first.
    EXPECT_NE(session.find("clock 12:00:00.00\nline 7\nline 3\nkey 3 0\nkey 4 0\n"),
              std::string::npos)
        << session;
    // The first run left its medals and log here. With them in place the second run would start
    // from another state and could not give the same files.
    std::filesystem::remove_all(path("data"));
    std::filesystem::create_directories(path("data"));
    ASSERT_EQ(run(session, trace).status, 0);
    EXPECT_EQ(read("trace.jsonl"), firstTrace);
    EXPECT_EQ(read("data/VELCOIN.DAT"), firstRecord);
    EXPECT_EQ(read("data/VELMO1.DAT"), firstLog);
    // The trace must hold at least two games, or the equal files would prove little.
    EXPECT_GE(traceLines().size(), 3u);
}

TEST_F(HeadlessRunTest, ARecordOverTheScriptPlayedIsRefused) {
    // run() writes the script to script.txt, so the recording is aimed at the very file being
    // played.
    const RunResult result = run(kOneGame, "--record " + path("script.txt").string());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("which the run must not overwrite"), std::string::npos) << result.err;
    // The refusal has to come before the file is opened for writing, which would empty it.
    EXPECT_EQ(read("script.txt"), kOneGame);
}

TEST_F(HeadlessRunTest, TwoRunsWithTheSameInputsGiveTheSameBytes) {
    const std::string options = "--max-passes 3000 --trace " + path("trace.jsonl").string();
    // The last value, 1, switches the demonstration on, so games are played although the script
    // has no keys.
    write("data/VELCOIN.DAT", record({500, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 1}));
    ASSERT_EQ(run("line 2\n", options).status, 0);
    const std::string first = read("trace.jsonl");
    // Put back so that both runs start from the same bytes, whatever the first one did to the
    // record.
    write("data/VELCOIN.DAT", record({500, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 1}));
    ASSERT_EQ(run("line 2\n", options).status, 0);
    EXPECT_EQ(read("trace.jsonl"), first);
    EXPECT_GT(traceLines().size(), 20u);
}

// The empty, zero, non-numeric and huge answers are turned down. A half goes to the even number:
// 3.5 becomes 4 and is refused, while 2.5 becomes 2 and is taken. Rounding halves up would give
// machine 3 here, and rounding them down would already accept 3.5.
TEST_F(HeadlessRunTest, TheMenuAsksAgainUntilAnAnswerRoundsToOneToThree) {
    const RunResult result = run("line\nline 0\nline abc\nline 3.5\nline 99999999\nline 2.5\n",
                                 "--max-passes 2 --trace " + path("trace.jsonl").string());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(field(traceLines().at(0), "machine_type"), 2);
}

TEST_F(HeadlessRunTest, AScriptWithoutAMenuAnswerIsExitTwo) {
    // The 7 is refused as a menu answer and uses up the script; the prompt must then end the run
    // instead of waiting for more input.
    const RunResult result = run("line 7\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("no line left for the prompt"), std::string::npos) << result.err;
}

TEST_F(HeadlessRunTest, ABadScriptLineIsExitTwoAndTouchesNothing) {
    write("data/VELCOIN.DAT", record({5, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
    // The first line is good, so the script has to be checked to its end before the data files are
    // touched: the record keeps its bytes and no log appears.
    const RunResult result = run("line 3\njump 5\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("script line 2"), std::string::npos) << result.err;
    EXPECT_EQ(read("data/VELCOIN.DAT"), record({5, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(std::filesystem::exists(path("data/VELMO1.DAT")));
}

TEST_F(HeadlessRunTest, AShortRecordGivesTheFaultReportAndIsLeftAsItWas) {
    // Six values where a full record has thirteen, so reading runs into the end of the file. That
    // is a fault of the run, with status 1, unlike the status 2 of a bad script or option.
    const std::string shortRecord = record({5, 0, 0, 0, 0, 0});
    write("data/VELCOIN.DAT", shortRecord);
    const RunResult result = run("line 3\nkey 1 /\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("ファイルの終わりに達しました(ERR=62)"), std::string::npos)
        << result.err;
    EXPECT_TRUE(std::regex_search(result.err,
                                  std::regex("module=VELMO1   at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << result.err;
    EXPECT_EQ(read("data/VELCOIN.DAT"), shortRecord);
}

TEST_F(HeadlessRunTest, TheFirstRunStartsWithAHundredMedals) {
    // The quit key comes at pass 2 with no game started, so the saved record shows the starting
    // values alone.
    const RunResult result = run("line 1\nkey 2 /\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("data/VELCOIN.DAT"), record({100, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
    EXPECT_EQ(read("data/VELMO1.DAT"), "");
}

// Every game line agrees with a count made from the lines alone: medals, bonus counts, balance.
TEST_F(HeadlessRunTest, ALongDemonstrationAgreesWithAnIndependentCount) {
    // With 20000 medals at a cost of 3 a game, the count stays far from zero.
    write("data/VELCOIN.DAT", record({20000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    const RunResult result =
        run("line 1\n", "--max-passes 100000 --trace " + path("trace.jsonl").string());
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = traceLines();
    // A trace that stopped early would make the checks below pass on too few games.
    ASSERT_GT(lines.size(), 3000u);
    long long medals = 20000, big = 0, regular = 0, lastPass = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const long long total = field(line, "total");
        // The bet comes off before the payout is added, and the count is held between 0 and 30000.
        // From 29900, a payout of 365 gives 29897 + 365 = 30262, which becomes 30000.
        medals = std::max(medals - 3, 0LL);
        medals = std::min(medals + total, 30000LL);
        // The payout alone tells a bonus: 365 is a big one and 90 a regular one.
        if (total == 365) ++big;
        if (total == 90) ++regular;
        ASSERT_EQ(field(line, "medals"), medals) << line;
        ASSERT_EQ(field(line, "big"), big) << line;
        ASSERT_EQ(field(line, "regular"), regular) << line;
        // Two games cannot share a pass, so the numbers must rise strictly.
        ASSERT_GT(field(line, "pass"), lastPass) << line;
        lastPass = field(line, "pass");
        const long long balanceNow = field(line, "balance");
        ASSERT_GE(balanceNow, 0);
        ASSERT_LE(balanceNow, 512);
        // A bonus puts the balance back to 256, the middle of its range from 0 to 512.
        if (total == 365 || total == 90) {
            ASSERT_EQ(balanceNow, 256) << line;
        }
    }
    // Without a single bonus, the checks on the counts and on the balance's return would have
    // tested nothing.
    EXPECT_GT(big + regular, 0);
}

TEST_F(HeadlessRunTest, RunningOutOfMedalsIsTheCoinOutEnding) {
    // Six medals pay for two games, so at least two are played before the medals can run out. The
    // record brings 2 big and 3 regular bonuses along, which the counts must go on from.
    write("data/VELCOIN.DAT", record({6, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    const RunResult result =
        run("line 3\n", "--max-passes 200000 --trace " + path("trace.jsonl").string());
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = traceLines();
    // The machine line and the two games that six medals buy.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(field(lines.back(), "medals"), 0);
    // The record keeps the bonus counts; line 12 holds the games since the last bonus.
    const std::vector<int> values = testing::recordValues(read("data/VELCOIN.DAT"));
    ASSERT_EQ(values.size(), 13u);
    const int big = static_cast<int>(field(lines.back(), "big"));
    const int regular = static_cast<int>(field(lines.back(), "regular"));
    // The value at index 11 is compared with itself, since the trace has no field for it; the
    // other twelve are fixed or come from the last game line.
    EXPECT_EQ(values, (std::vector<int>{0, 0, big, regular, 0, 0, 0, 0, 0, 0, 0, values[11], 1}));
    EXPECT_GE(big, 2);
    EXPECT_GE(regular, 3);
}

TEST_F(HeadlessRunTest, ATerminationRequestSavesAsTheQuitKeyDoes) {
    write("data/VELCOIN.DAT", record({20000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    write("script.txt", "line 3\n");
    // The program runs in the background so that its process id can be taken and signalled after
    // half a second. wait hands on its exit status, which becomes the status of the whole command.
    // The high pass limit still bounds a run that the signal does not end.
    const std::string command = std::string(VELMO_BINARY) + " --headless --script " +
                                path("script.txt").string() + " --data-dir " +
                                path("data").string() +
                                " --clock 12:00:00.00 --max-passes 100000000 2>/dev/null & pid=$!; "
                                "sleep 0.5; kill -TERM $pid; wait $pid";
    // The single quotes keep the outer shell from filling in $! and $pid, which belong to the
    // inner bash.
    const int raw = std::system(("bash -c '" + command + "'").c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    const std::vector<int> values = testing::recordValues(read("data/VELCOIN.DAT"));
    ASSERT_EQ(values.size(), 13u);
    // A run ended by its pass limit saves nothing, so a changed count shows that the signal led to
    // the saving.
    EXPECT_NE(values[0], 20000) << "games were played and their medals saved";
    EXPECT_GT(values[2] + values[3], 0) << "bonuses were counted";
    EXPECT_EQ(values[12], 1);
}

// A script that has run out with the demonstration off ends the run as --max-passes would,
// nothing saved, exit 0, once nothing more can happen without a key: at once when a reel spins
// waiting for its stop, after the payout when the last reel has been stopped.
TEST_F(HeadlessRunTest, AScriptThatHasRunOutEndsTheRunAsAPassLimitDoes) {
    const std::string before = record({500, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0});
    // The expected games are the traced ones. A game started but not stopped counts 0, since its
    // line is written when it is over; with all three stops it counts 1. The last script presses $
    // twice and must end without a game too.
    const struct {
        const char* script;
        std::size_t games;
    } cases[] = {
        {"line 3\n", 0},
        {"line 3\nkey 5 0\n", 0},
        {"line 3\nkey 5 0\nkey 40 1\nkey 60 2\nkey 80 3\n", 1},
        {"line 3\nkey 5 $\nkey 9 $\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Written back for each case so that every script starts from 500 medals with the
        // demonstration off.
        write("data/VELCOIN.DAT", before);
        write("script.txt", c.script);
        // A run that never ends is stopped by `timeout`, with its own exit status 124.
        const std::string command =
            "timeout 20 " + std::string(VELMO_BINARY) + " --headless --script " +
            path("script.txt").string() + " --data-dir " + path("data").string() +
            " --clock 12:00:00.00 --trace " + path("trace.jsonl").string() + " 2>/dev/null";
        const int raw = std::system(command.c_str());
        const RunResult result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ""};
        // A run cut off by the 20-second limit would show 124 here.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(read("data/VELCOIN.DAT"), before);
        // One machine line and then the games.
        EXPECT_EQ(traceLines().size(), 1 + c.games);
    }
}

}  // namespace
}  // namespace velmo
