// The estimate command with its players, several days of a machine, compare and the Poisson
// yardstick in calibrate, run as the program with small tables of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/estimate_program.h"

namespace velmo {
namespace {

class EstimatePlayersTest : public ::testing::Test {
protected:
    // The tables are made once for the whole suite: the small ones that `kSmall` describes, and a
    // demo table of 20 machines, the player and size the compare tests ask for.
    static void SetUpTestSuite() {
        // The process id in the name keeps two runs of the tests at the same time out of each
        // other's folder.
        folder_ =
            new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("velmo-estimate-players-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*folder_);
        ASSERT_EQ(run("make-table --player any " + kSmall), 0) << read("err");
        ASSERT_EQ(run("make-table --player demo --table-machines 20 --threads 2"), 0)
            << read("err");
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*folder_);
        delete folder_;
    }
    static int run(const std::string& arguments) { return runEstimate(*folder_, arguments); }
    static std::string read(const std::string& name) { return fileText(*folder_ / name); }
    static std::string path(const std::string& name) { return (*folder_ / name).string(); }
    // Reads the output of the last run, so it must be called before another run replaces it. Gives
    // -1 when the pattern is not there, which includes "games":null, since null has no digits to
    // match.
    static long long jsonGames() {
        std::smatch m;
        const std::string json = read("out");
        if (!std::regex_search(json, m,
                               std::regex("\"settings\":\\[[0-9],[0-9]\\],\"games\":([0-9]+)")))
            return -1;
        return std::stoll(m[1]);
    }
    // The size is part of a cached table's name (3x3000), so the questions must carry the same
    // figures as the tables made in the set-up.
    static inline const std::string kSmall = "--table-machines 3 --table-games 3000 --threads 2";
    static std::filesystem::path* folder_;
};

std::filesystem::path* EstimatePlayersTest::folder_ = nullptr;

TEST_F(EstimatePlayersTest, AnyPlayerMakesATableOfEachPlayerAHallHas) {
    const std::filesystem::path cache = *folder_ / "cache" / "velmorantix";
    for (const char* player : {"manual", "skilled"})
        EXPECT_TRUE(
            std::filesystem::exists(cache / ("likelihoods-" + std::string(player) + "-3x3000.txt")))
            << player;
    // The set-up does make a demo table, but of 20 machines, so its name is another one. No test
    // here may make a demo table with `kSmall`, or this check would depend on the order of the
    // tests.
    EXPECT_FALSE(std::filesystem::exists(cache / "likelihoods-demo-3x3000.txt"));
    EXPECT_FALSE(std::filesystem::exists(cache / "likelihoods-perfect-3x3000.txt"));
}

TEST_F(EstimatePlayersTest, TheOutputNamesThePlayersAssumed) {
    struct Case {
        std::string players, text, json;
    };
    // The four prior weights are for demo, manual, skilled and perfect, and are scaled to a sum of
    // 1: 0,3,1,0 gives manual 3/4 and skilled 1/4. With 0,1,0,0 a single player is left, and the
    // output names it as if it had been chosen with --player.
    const Case cases[] = {
        {"", "; players assumed: manual 50.0%, skilled 50.0%.",
         "\"player\":\"any\",\"players\":[{\"player\":\"manual\",\"weight\":0.500000},"
         "{\"player\":\"skilled\",\"weight\":0.500000}]"},
        {"--player-prior 0,3,1,0", "; players assumed: manual 75.0%, skilled 25.0%.",
         "\"players\":[{\"player\":\"manual\",\"weight\":0.750000},{\"player\":\"skilled\","
         "\"weight\":0.250000}]"},
        {"--player skilled", "; skilled player.",
         "\"player\":\"skilled\",\"players\":[{\"player\":\"skilled\",\"weight\":1.000000}]"},
        {"--player-prior 0,1,0,0", "; manual player.", "\"player\":\"manual\""},
    };
    for (const Case& c : cases) {
        // Asked twice, as text and as JSON, so both forms must name the same players.
        const std::string question =
            "--games 2000 --big 10 --regular 6 " + kSmall + " " + c.players;
        ASSERT_EQ(run(question), 0) << c.players << ": " << read("err");
        EXPECT_NE(read("out").find(c.text), std::string::npos) << c.players << "\n" << read("out");
        ASSERT_EQ(run(question + " --json"), 0) << c.players;
        EXPECT_NE(read("out").find(c.json), std::string::npos) << c.players << "\n" << read("out");
    }
    // The players' own tables give their own answers: the mix is neither one alone.
    std::string answers[3];
    // Filled in the order of the loop: manual, skilled, then the default mix of the two.
    int i = 0;
    for (const char* players : {"--player manual", "--player skilled", ""}) {
        ASSERT_EQ(run("--games 2000 --big 10 --regular 6 --json " + kSmall + " " + players), 0);
        const std::string json = read("out");
        // Cut from the candidates on, because the part before names the players and would differ
        // even if the estimates were the same.
        answers[i++] = json.substr(json.find("\"candidates\""));
    }
    EXPECT_NE(answers[0], answers[1]);
    EXPECT_NE(answers[2], answers[0]);
    EXPECT_NE(answers[2], answers[1]);
}

TEST_F(EstimatePlayersTest, DaysGivenOneByOneOrInAFileAreTheSameWatch) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program reads it. The counts are those of the three --day options below; the other
    // columns must not change the answer.
    std::ofstream(path("days.csv"))
        << "type,setting,player,machine,second,games,big,regular,cherry\n"
           "3,4,manual,0,0,3000,20,10,140\n"
           "3,4,manual,1,1,3000,25,12,150\n"
           "3,4,manual,2,2,2500,15,9,120\n";
    const std::string common = " --machine-type 3 --json " + kSmall;
    ASSERT_EQ(run("--day 3000,20,10 --day 3000,25,12 --day 2500,15,9" + common), 0) << read("err");
    const std::string byDay = read("out");
    // 8500 games of one machine, more than a table day holds, as three days.
    EXPECT_NE(byDay.find("{\"games\":8500,\"big\":60,\"regular\":31,"), std::string::npos) << byDay;
    // The single days stay listed beside their sum: 3000 + 3000 + 2500 = 8500 games, 20 + 25 + 15
    // = 60 big and 10 + 12 + 9 = 31 regular.
    EXPECT_NE(byDay.find("\"days\":[{\"games\":3000,\"big\":20,\"regular\":10},"),
              std::string::npos);
    ASSERT_EQ(run("--days " + path("days.csv") + common), 0) << read("err");
    EXPECT_EQ(read("out"), byDay);
    // A days file without any content is an error even though the other options already give two
    // good days.
    ASSERT_EQ(run("--games 3000 --big 20 --regular 10 --day 3000,25,12 --days /dev/null" + common),
              2);
    EXPECT_NE(read("err").find("cannot read the days file /dev/null"), std::string::npos)
        << read("err");
    // The third way mixes all the sources: the first day from --games, the second from --day, the
    // last from a file with only the three count columns. The output equals the earlier one byte
    // for byte, so the days must also be taken in that order.
    std::ofstream(path("last.csv")) << "games,big,regular\n2500,15,9\n";
    ASSERT_EQ(run("--games 3000 --big 20 --regular 10 --day 3000,25,12 --days " + path("last.csv") +
                  common),
              0);
    EXPECT_EQ(read("out"), byDay);
    // Text: the days and their sum.
    ASSERT_EQ(run("--days " + path("days.csv") + " --machine-type 3 " + kSmall), 0);
    EXPECT_NE(read("out").find("Observed 3 days, 8500 games: 60 big, 31 regular;"),
              std::string::npos)
        << read("out");
}

// The calibration of the full table tells type 3's settings 1 and 6 apart in 1500 games and 4
// and 6 in 5000; a table of 20 days and 40 held-out machines lands within a step of those.
TEST_F(EstimatePlayersTest, CompareFindsTheGamesTheCalibrationFound) {
    struct Case {
        int lower, upper;
        long long least, most;
    };
    // The bounds leave room on both sides of the full table's figures, as a small table gives a
    // rougher answer: 1000 to 2000 around 1500, and 4000 to 8000 around 5000.
    for (const Case& c : {Case{1, 6, 1000, 2000}, Case{4, 6, 4000, 8000}}) {
        // The higher setting is given first on purpose; the text checked below names the lower one
        // first whatever the order of the arguments.
        const std::string question = "compare " + std::to_string(c.upper) + " " +
                                     std::to_string(c.lower) +
                                     " --machine-type 3 --player demo --table-machines 20 "
                                     "--held-out 40 --threads 2";
        ASSERT_EQ(run(question + " --json"), 0) << read("err");
        // Taken from the JSON run before the text run overwrites the output; the sentence must
        // then quote the same number.
        const long long games = jsonGames();
        EXPECT_GE(games, c.least) << read("out");
        EXPECT_LE(games, c.most) << read("out");
        ASSERT_EQ(run(question), 0);
        EXPECT_NE(read("out").find("Type 3, settings " + std::to_string(c.lower) + " and " +
                                   std::to_string(c.upper) + " (demo player): " +
                                   std::to_string(games) + " games tell them apart"),
                  std::string::npos)
            << read("out");
    }
}

// Settings 5 and 6 are close neighbours, so the search has to go beyond the 20000 games of one
// table day; the entry for 25000 games shows that it did.
TEST_F(EstimatePlayersTest, CompareGoesOnPastATableDayAsSeveralDays) {
    ASSERT_EQ(run("compare 5 6 --machine-type 3 --player demo --table-machines 20 --held-out 40 "
                  "--threads 2 --json"),
              0)
        << read("err");
    const std::string json = read("out");
    EXPECT_NE(json.find("{\"games\":25000,"), std::string::npos) << "tried past 20000: " << json;
    // Both ends are accepted: a number above 20000, or null when no length tried was enough. The
    // null needs its own test because jsonGames() gives -1 for it.
    EXPECT_TRUE(jsonGames() > 20000 || json.find("\"games\":null") != std::string::npos) << json;
}

TEST_F(EstimatePlayersTest, BadComparesAreRefusedWithTheReason) {
    const std::pair<std::string, std::string> cases[] = {
        {"compare 6", "estimate compare wants two settings, like 'compare 5 6'"},
        {"compare 6 6", "estimate compare wants two different settings"},
        {"compare 0 6", "estimate compare wants settings from 1 to 6, not '0'"},
        {"compare 4 6 7", "estimate compare wants two settings"},
        {"compare 4 6 --player demo --player-prior 1,1,1,1", "--player-prior weighs the players"},
        {"compare 4 6 --table " + path("none.txt"), "cannot read the likelihood table"},
    };
    // A refusal is exit status 2 with the reason in the error output and nothing at all in the
    // normal output.
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_NE(read("err").find(message), std::string::npos) << arguments << ": " << read("err");
        EXPECT_EQ(read("out"), "") << arguments;
    }
}

TEST_F(EstimatePlayersTest, ATableFileIsOnePlayersTable) {
    ASSERT_EQ(run("make-table --player skilled --table " + path("skilled.txt") + " " + kSmall), 0);
    // No --player here: the table file itself says whose play it holds.
    const std::string question = "--games 2000 --big 10 --regular 6 --table " + path("skilled.txt");
    ASSERT_EQ(run(question), 0) << read("err");
    EXPECT_NE(read("out").find("; skilled player."), std::string::npos) << "the file's own player";
    // Naming another player contradicts the file, and so does `any` further down, which needs more
    // than one table.
    EXPECT_EQ(run(question + " --player manual"), 2);
    EXPECT_NE(read("err").find(" is of skilled play, not manual"), std::string::npos)
        << read("err");
    EXPECT_EQ(run(question + " --player any"), 2);
    EXPECT_NE(read("err").find("--table names one player's table"), std::string::npos);
    // Without --player the default is the mix, which would mean two tables for one file name; it
    // is refused before the file is created.
    EXPECT_EQ(run("make-table --table " + path("two.txt") + " " + kSmall), 2);
    EXPECT_NE(read("err").find("make-table --table writes one player's table: give --player"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("two.txt")));
}

TEST_F(EstimatePlayersTest, CalibrateScoresTheEstimatorAgainstPoisson) {
    // Two held-out machines for each of six settings give 12 days a type, and three types give the
    // 36 days of the "all" row.
    ASSERT_EQ(run("calibrate --player skilled --held-out 2 " + kSmall), 0) << read("err");
    const std::string table = read("out");
    EXPECT_NE(table.find("Held-out machines: 2 a cell, skilled player,"), std::string::npos);
    EXPECT_NE(table.find("| type | type known | games | days | table | Poisson | gain |"),
              std::string::npos)
        << table;
    // Each type's twelve held-out days (six settings, two machines), known and unknown type.
    for (const char* row :
         {"| 1 | yes | 1000 | 12 |", "| 3 | no | 1000 | 12 |", "| all | no | 1000 | 36 |"})
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
}

}  // namespace
}  // namespace velmo
