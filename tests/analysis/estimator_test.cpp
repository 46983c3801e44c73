// The estimator: impossible counts refused, Bayes' rule over the settings with a prior, the
// table's text form, and the command through the program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "analysis/likelihood.h"
#include "analysis/posterior.h"
#include "commands/estimate_command.h"
#include "program/man_page.h"
#include "session/command_line.h"
#include "support/estimate_program.h"
#include "support/hostile_files.h"

namespace velmo::analysis {
namespace {

using velmo::estimateUsageText;
using velmo::manPageText;
using velmo::parseEstimateArguments;

// An observation that must be refused, and a piece of the reason that must appear in the message.
struct BadCounts {
    Observation observed;
    std::string named;
};

// Leaving out `fours` means they were not counted, which is not the same as a count of 0.
Observation seen(long long games, int big, int regular, std::optional<int> fours = {}) {
    Observation o;
    o.games = games;
    o.big = big;
    o.regular = regular;
    o.smallWins[kFoursGroup] = fours;
    return o;
}

class BadCountsTest : public ::testing::TestWithParam<BadCounts> {};

// An empty result means the counts are possible, so a case that is wrongly let through fails here
// as well. The 20000 is the longest watch allowed.
TEST_P(BadCountsTest, AreRefusedWithTheReason) {
    const std::string error = checkObservation(GetParam().observed, 20000);
    EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
}

// Several cases lie just past a limit: 20001 games against 20000, 60 + 41 = 101 bonuses in 100
// games, and 81 games with 4-4-4 where 10 + 10 bonuses leave only 80. The name function uses
// letters and digits only, as GoogleTest requires of test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCountsTest,
    ::testing::Values(BadCounts{seen(0, 0, 0), "1 or more, not 0"},
                      BadCounts{seen(20001, 50, 50), "judges at most 20000 games, not 20001"},
                      BadCounts{seen(100, -1, 0), "cannot be negative"},
                      BadCounts{seen(100, 0, -3), "cannot be negative"},
                      BadCounts{seen(100, 60, 41), "101 bonuses in 100 games"},
                      BadCounts{seen(100, 10, 10, 81), "81 games with 4-4-4 in 100 games"},
                      BadCounts{seen(100, 10, 10, -1), "4-4-4 cannot be negative"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

// The other side of the same limits: small wins in all of the games, or bonuses in all of them,
// are still possible.
TEST(CountsTest, PossibleCountsPass) {
    EXPECT_EQ(checkObservation(seen(100, 0, 0, 100), 20000), "");
    EXPECT_EQ(checkObservation(seen(100, 50, 50, 0), 20000), "");
}

// A day with a big bonus every `bigEvery` games and a regular one every `regularEvery`.
BonusDay regularDay(long long games, int bigEvery, int regularEvery) {
    // Game numbers start at 1 and rise. For 8000 games, 100 and 400 this gives 80 bigs at 100, 200
    // and so on, and 20 regulars at 400, 800 and so on; game 400 is then in both lists.
    BonusDay day;
    day.games = games;
    for (int g = bigEvery; g <= games; g += bigEvery) day.bigGames.push_back(g);
    for (int g = regularEvery; g <= games; g += regularEvery) day.regularGames.push_back(g);
    return day;
}

// Every cell with bigs every 100 games, but setting 6 of every type with bigs every 50.
LikelihoodTable twoKindsOfDay() {
    // The cells go in by type and then by setting, six to a type. Settings 1 to 5 have identical
    // days, so only the prior can separate them, while setting 6 stands out by its bigs.
    LikelihoodTable table;
    table.size = {sim::Player::demo, 2, 8000};
    for (int type = 1; type <= 3; ++type) {
        for (int setting = 1; setting <= 6; ++setting) {
            CellDays cell;
            cell.cell = {type, setting};
            cell.bet = 300;
            // The payout ratio rises with the setting although the days do not: 200/300 for
            // setting 1, up to 700/300 for setting 6. This lets a test tell from the expected
            // ratio which settings carried the weight.
            cell.paid = 100 * (setting + 1);
            const int every = setting == 6 ? 50 : 100;
            cell.days = {regularDay(8000, every, 400), regularDay(8000, every, 400)};
            table.cells.push_back(cell);
        }
    }
    return table;
}

TEST(PosteriorTest, TheCountsPickTheSettingAndThePriorCanRuleItOut) {
    const LikelihoodTable table = twoKindsOfDay();
    const LikelihoodModel model(table, 2000);
    EstimateQuestion q;
    // 40 bigs in 2000 games is one every 50, which is exactly setting 6; 5 regulars is one every
    // 400, which fits every cell equally.
    q.observed = seen(2000, 40, 5);
    q.machineTypes = {3};
    SettingEstimate e = estimateSetting(model, table, q);
    ASSERT_EQ(e.candidates.size(), 6u);
    EXPECT_GT(e.candidates[5].posterior, 0.99);
    // With nearly all the weight on setting 6 the expected ratio is close to its 700/300.
    EXPECT_NEAR(e.expectedRatio, 7.0 / 3.0, 0.02);
    EXPECT_EQ(e.likelySet.size(), 1u);
    EXPECT_DOUBLE_EQ(e.candidates[0].prior, 1.0 / 6.0);

    // A weight of 0 rules setting 6 out whatever the counts say. The other five have the same days
    // and weights, so each ends at 1/5.
    q.settingWeights = {1, 1, 1, 1, 1, 0};
    e = estimateSetting(model, table, q);
    EXPECT_EQ(e.candidates[5].posterior, 0.0);
    for (int s = 0; s < 5; ++s) EXPECT_NEAR(e.candidates[s].posterior, 0.2, 1e-9);
    // Four settings reach only 4 x 0.2 = 0.8, short of 90%, so the fifth has to be in the set.
    EXPECT_EQ(e.likelySet.size(), 5u) << "all five needed for 90%";
}

TEST(PosteriorTest, AnUnknownTypeSharesThePosteriorOverEighteenCells) {
    const LikelihoodTable table = twoKindsOfDay();
    const LikelihoodModel model(table, 2000);
    EstimateQuestion q;
    // 20 bigs in 2000 games is one every 100, the rate of settings 1 to 5 in all three types.
    // Those 15 identical cells share almost the whole posterior, 1/15 each, starting from a prior
    // of 1/18.
    q.observed = seen(2000, 20, 5);
    q.machineTypes = {1, 2, 3};
    const SettingEstimate e = estimateSetting(model, table, q);
    ASSERT_EQ(e.candidates.size(), 18u);
    double total = 0;
    for (const CandidateSetting& c : e.candidates) {
        total += c.posterior;
        EXPECT_DOUBLE_EQ(c.prior, 1.0 / 18.0);
        if (c.cell.setting != 6) {
            // Setting 6's bigs twice as often keep a Poisson tail's share at 20 bigs.
            EXPECT_NEAR(c.posterior, 1.0 / 15.0, 1e-4);
        }
    }
    // The posterior is normalised over all the candidates together, not within each type.
    EXPECT_NEAR(total, 1.0, 1e-12);
}

TEST(LikelihoodTableTest, ReadsBackAsWrittenAndKnowsItsSmallWins) {
    const LikelihoodTable table = makeLikelihoodTable({sim::Player::manual, 2, 1000}, 2);
    // One stream serves for writing and reading: taking the text out moves the read position but
    // leaves the buffer, so str() still gives the whole text for the comparison below.
    std::stringstream text;
    writeLikelihoodTable(text, table);
    const auto read = readLikelihoodTable(text);
    ASSERT_TRUE(read);
    std::ostringstream again;
    writeLikelihoodTable(again, *read);
    // Comparing the second writing with the first covers everything the text form holds, without
    // naming each field.
    EXPECT_EQ(again.str(), text.str());
    EXPECT_EQ(read->size.player, sim::Player::manual);
    // Small wins are measured up to the day's length; 4-4-4 comes about one game in seven.
    const CountMoments& m = read->cell(3, 4).moments[1];
    // This must hold before the means are looked at, since a window longer than the day is left
    // unmeasured, as the next entry shows.
    ASSERT_TRUE(m.measured);
    // The small-win groups come after two other entries in the moments, hence the offset of 2. One
    // game in seven is about 0.14, well inside the two bounds.
    EXPECT_GT(m.mean[2 + kFoursGroup], 0.08);
    EXPECT_LT(m.mean[2 + kFoursGroup], 0.25);
    EXPECT_FALSE(read->cell(3, 4).moments[2].measured) << "no 2000-game window in 1000 games";
    // 110 of 800 games is also about 0.14, a plausible count, so its likelihood has to be a finite
    // number.
    EXPECT_TRUE(std::isfinite(smallWinLogLikelihood(read->cell(3, 4), seen(800, 3, 2, 110))));
}

// The plan stays the same apart from the number of threads, so any difference would come from how
// the work is shared out. The days must not depend on that, or a table would differ from one
// computer to the next.
TEST(ObservedDaysTest, AreTheSameOnOneThreadAndOnFour) {
    DaysPlan plan;
    plan.cells = {{1, 6}, {2, 2}, {3, 4}};
    plan.machines = 4;
    plan.games = 300;
    plan.player = sim::Player::manual;
    plan.threads = 1;
    const auto one = playObservedDays(plan);
    plan.threads = 4;
    const auto four = playObservedDays(plan);
    // Checked first, as the loops below index `four` by the sizes of `one`.
    ASSERT_EQ(four.size(), 3u);
    for (std::size_t c = 0; c < one.size(); ++c) {
        for (std::size_t m = 0; m < one[c].size(); ++m) {
            EXPECT_EQ(four[c][m].paid, one[c][m].paid);
            EXPECT_EQ(four[c][m].bigGames, one[c][m].bigGames);
            EXPECT_EQ(four[c][m].smallWinsBy, one[c][m].smallWinsBy);
            EXPECT_EQ(one[c][m].smallWinsBy.size(), 4u) << "at 0, 100, 200 and 300 games";
        }
    }
}

// Three texts that must give no table: nothing at all, a header with a player called robot, and a
// header numbered 1 with nothing after it.
TEST(LikelihoodTableTest, DamagedTextIsRefused) {
    for (const std::string text :
         {"", "velmorantix likelihoods 2\nplayer robot machines 2 games 5\n",
          "velmorantix likelihoods 1\n"}) {
        std::istringstream in(text);
        EXPECT_FALSE(readLikelihoodTable(in)) << text;
    }
}

// An absolute XDG_CACHE_HOME is used as it stands; a relative one is ignored, as the XDG base
// directory rules ask, and the folder under HOME is taken. The variables stay changed for the rest
// of this test process.
TEST(LikelihoodTableTest, IsCachedUnderTheCacheFolder) {
    ::setenv("XDG_CACHE_HOME", "/var/cache/x", 1);
    EXPECT_EQ(cachedTablePath({sim::Player::demo, 200, 20000}),
              "/var/cache/x/velmorantix/likelihoods-demo-200x20000.txt");
    ::setenv("XDG_CACHE_HOME", "relative", 1);
    ::setenv("HOME", "/home/h", 1);
    EXPECT_EQ(cachedTablePath({sim::Player::manual, 5, 1000}),
              "/home/h/.cache/velmorantix/likelihoods-manual-5x1000.txt");
}

// --help and the man page list what the parser takes.
TEST(EstimateArgumentsTest, HelpManPageAndParserAgree) {
    const std::string help = estimateUsageText();
    const std::string man = manPageText();
    // Searching from this heading on keeps an option described earlier in the manual from counting
    // as an estimate option.
    const std::string section = man.substr(man.find(".SH ESTIMATE"));
    std::istringstream lines(help);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        // Only the line on which an option starts counts; the further lines of its text begin
        // otherwise.
        if (!line.starts_with("  --")) continue;
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        // The second word is either a placeholder such as FILE or the start of the description. A
        // capital letter marks the placeholder, so a description must not begin with one when the
        // option takes no value.
        const bool takesValue =
            !value.empty() && std::isupper(static_cast<unsigned char>(value[0]));
        // Each placeholder gets a value the parser accepts, and any other one gets "1". A new
        // placeholder with its own format needs a line here.
        const std::string sample = value == "FILE"        ? "t.txt"
                                   : value == "P"         ? "manual"
                                   : value == "W1,...,W6" ? "1,2,3,4,5,6"
                                   : value == "D,M,S,P"   ? "0,1,1,0"
                                   : value == "G,B,R"     ? "100,1,1"
                                   : value == "M"         ? "10"
                                   : value == "D"         ? "5000"
                                                          : "1";
        std::vector<std::string> arguments{name};
        if (takesValue) arguments.push_back(sample);
        // Each option is parsed alone, so the parser must not object to counts that are missing.
        EXPECT_EQ(parseEstimateArguments(arguments).error, "") << line;
        std::string escaped;
        // The manual writes every hyphen as \- and sets the name in bold, so --json is looked for
        // as \fB\-\-json\fR.
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(section.find("\\fB" + escaped + "\\fR"), std::string::npos) << name;
        ++listed;
    }
    // Keeps the loop from passing because it matched too few lines. An option added to the help
    // changes this number.
    EXPECT_EQ(listed, 20);
}

// Every line of the options fits 80 columns and is indented, a long option's text too.
TEST(EstimateArgumentsTest, HelpLinesAreIndentedAndFitEightyColumns) {
    const std::string help = estimateUsageText();
    // The 10 is the length of the heading with both of its line ends, so reading starts at the
    // first option. The loop stops at the first empty line after it.
    std::istringstream lines(help.substr(help.find("\nOptions:\n") + 10));
    int lines_ = 0;
    for (std::string line; std::getline(lines, line) && !line.empty(); ++lines_) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_TRUE(line.starts_with("  ")) << line;
    }
    // Shows that the loop really went through the options and did not stop at an early empty line.
    EXPECT_GT(lines_, 30);
}

// The program itself, with a small table of its own.
class EstimateProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("velmo-estimate-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*folder_);
        // Written to a named file and not into the cache, because one of the tests checks that no
        // cache folder appears.
        ASSERT_EQ(run("make-table --player demo --table-machines 3 --table-games 3000 --threads 2 "
                      "--table " +
                      table()),
                  0)
            << read("err");
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*folder_);
        delete folder_;
    }
    static std::string table() { return (*folder_ / "table.txt").string(); }
    // Gives the exit status; what the program printed is left in the files `out` and `err` of the
    // folder, which the next run replaces.
    static int run(const std::string& arguments) { return runEstimate(*folder_, arguments); }
    static std::string read(const std::string& name) { return fileText(*folder_ / name); }
    static std::filesystem::path* folder_;
};

std::filesystem::path* EstimateProgramTest::folder_ = nullptr;

TEST_F(EstimateProgramTest, BadArgumentsAreExitTwoWithTheReasonAndMakeNoTable) {
    // The messages are pieces of the full text. Where counts clash the sum is in the message: 60 +
    // 50 = 110 bonuses in 100 games, or 70 + 40 = 110 on the second day. The 99 games with 4-4-4
    // fail because two bonuses leave 98.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--games 100 --big 3", "estimate needs --games, --big and --regular"},
        {"--games 100 --big 60 --regular 50", "110 bonuses in 100 games"},
        {"--games 100 --big -2 --regular 0", "--big wants a count, 0 or more, not '-2'"},
        {"--games 0 --big 0 --regular 0", "--games wants the games played, 1 or more, not '0'"},
        {"--games 100 --big 1 --regular 1 --machine-type 4",
         "--machine-type wants 1, 2, 3 or unknown"},
        {"--games 100 --big 1 --regular 1 --prior 1,1,1", "--prior wants six weights"},
        {"--games 100 --big 1 --regular 1 --prior 0,0,0,0,0,0", "not all 0"},
        {"--games 100 --big 1 --regular 1 --player robot",
         "--player wants demo, manual, skilled, perfect or any, not 'robot'"},
        {"--games 100 --big 1 --regular 1 --player demo --player-prior 1,1,1,1",
         "--player-prior weighs the players of --player any"},
        {"--games 100 --big 1 --regular 1 --player-prior 1,1,1", "--player-prior wants four"},
        {"--games 100 --big 1 --regular 1 --player-prior 0,0,0,0", "not all 0"},
        {"--day 100,1", "--day wants GAMES,BIG,REGULAR"},
        {"--day 100,1,x", "--day wants GAMES,BIG,REGULAR"},
        {"--day 100,1,1 --day 100,70,40", "day 2: 110 bonuses in 100 games"},
        {"--games 100 --big 1", "--games, --big and --regular together"},
        {"--day 100,1,1 --fours 3", "the small wins (--threes, --fours, --fives, --cherries) are"},
        {"--days /no/such/days.csv", "cannot read the days file /no/such/days.csv"},
        {"--games 100 --big 1 --regular 1 --fours 99", "99 games with 4-4-4 in 100 games"},
        {"--games 30000 --big 1 --regular 1",
         "judges at most 20000 games, not 30000; a longer watch is given as several days (--day "
         "GAMES,BIG,REGULAR)"},
        {"--games 100 --big 1 --regular 1 --table /no/such/table",
         "cannot read the likelihood table"},
        {"--colour", "unknown option '--colour'"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_NE(read("err").find(message), std::string::npos) << arguments << ": " << read("err");
        EXPECT_EQ(read("out"), "") << arguments;
    }
    // The counts have to be judged before a table is made, as making one takes time. This holds in
    // any order of the tests as long as the others here use cache folders with other names.
    EXPECT_FALSE(std::filesystem::exists(*folder_ / "cache")) << "no table made for bad counts";
}

TEST_F(EstimateProgramTest, ATableThatThisProgramDoesNotPlayIsRefused) {
    std::ifstream in(table());
    auto made = readLikelihoodTable(in);
    ASSERT_TRUE(made);
    // The untouched table passes first, so the refusal below can only come from the one change.
    EXPECT_TRUE(madeByThisProgram(*made));
    // One bonus moved by a game: another program's day.
    made->cells.front().days.front().bigGames.front() += 1;
    EXPECT_FALSE(madeByThisProgram(*made));
    const std::string other = (*folder_ / "other.txt").string();
    // Written by the table writer, so the text is well formed with a checksum that fits. The
    // program can then refuse it only by playing the day again and finding it different.
    std::ofstream(other) << [&] {
        std::ostringstream text;
        writeLikelihoodTable(text, *made);
        return text.str();
    }();
    EXPECT_EQ(run("--games 1000 --big 4 --regular 3 --table " + other), 2);
    EXPECT_NE(read("err").find("was made by a program that plays otherwise"), std::string::npos)
        << read("err");
}

TEST_F(EstimateProgramTest, ADamagedCachedTableIsMadeAgain) {
    const std::filesystem::path cache = *folder_ / "damaged-cache";
    const std::filesystem::path kept = cache / "velmorantix" / "likelihoods-demo-3x2000.txt";
    std::filesystem::create_directories(kept.parent_path());
    // A good header but a broken cell and no checksum line. The missing checksum is what the
    // message must report.
    std::ofstream(kept) << "velmorantix likelihoods 2\nplayer demo machines 3 games 2000\ncell 9\n";
    // Run through its own command line, to point XDG_CACHE_HOME at a folder that holds the damaged
    // table. The player and the size must match the name of that file, or the program would not
    // look at it.
    const std::string command = "XDG_CACHE_HOME=" + cache.string() + " " + VELMO_BINARY +
                                " estimate --games 1000 --big 4 --regular 3 --player demo "
                                "--table-machines 3 --table-games 2000 --threads 2 >/dev/null 2>" +
                                (*folder_ / "err").string();
    // std::system gives a wait status, not the exit status, so it has to be taken apart with the
    // two macros.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << read("err");
    EXPECT_NE(read("err").find("has no checksum (cut short, or made by an older program); making "
                               "it again"),
              std::string::npos)
        << read("err");
    // Making it again must also replace the file in the cache, not just answer the question.
    std::ifstream in(kept);
    const auto remade = readLikelihoodTable(in);
    ASSERT_TRUE(remade);
    EXPECT_EQ(remade->size.machines, 3);
}

// A cached table changed on the disk: one digit of a cell's medals paid, which the reader
// would take as other days, or the checksum line gone, as a table of an older program has it.
struct ChangedTable {
    const char* kind;
    std::function<std::string(std::string)> change;
    std::string why;  // after "the likelihood table PATH"
};

// Changes one digit at the end of the line for type 1, setting 2. The result is still a digit (9
// becomes 8, any other goes up by one), so the line stays readable and only the checksum can give
// it away.
std::string flipLastDigitOfSecondCell(std::string text) {
    // The leading line end ties the match to the start of a line; as it is found too, the search
    // for the end of the line starts one character later.
    const auto cell = text.find("\ncell 1 2 ");
    const auto end = text.find('\n', cell + 1);
    char& digit = text[end - 1];
    digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
    return text;
}

// Searches from the back, as the checksum is the last line, and removes everything from there to
// the end.
std::string withoutChecksum(std::string text) {
    text.erase(text.rfind("checksum "));
    return text;
}

const ChangedTable kChangedTables[] = {
    {"FlippedDigit", flipLastDigitOfSecondCell, " does not match its checksum"},
    {"NoChecksum", withoutChecksum, " has no checksum (cut short, or made by an older program)"},
};

// The same damage is treated in two ways: a file the user named is refused and left alone, while a
// table in the cache belongs to the program and is made again.
TEST_F(EstimateProgramTest, AChangedTableIsMadeAgainInTheCacheAndRefusedByName) {
    const std::string good = read("table.txt");
    for (const ChangedTable& changed : kChangedTables) {
        SCOPED_TRACE(changed.kind);
        const std::string text = changed.change(good);
        // Without this a change that did nothing would make the rest of the test meaningless.
        ASSERT_NE(text, good);
        // Named with --table: the user's file, refused and left as it is.
        const std::string named = (*folder_ / "changed.txt").string();
        std::ofstream(named, std::ios::binary) << text;
        EXPECT_EQ(run("--games 1000 --big 4 --regular 3 --table " + named), 2);
        // The whole error output is compared, so the message for a named file must not promise to
        // make it again.
        EXPECT_EQ(read("err"), "velmorantix: the likelihood table " + named + changed.why + "\n");
        EXPECT_EQ(read("out"), "");
        EXPECT_EQ(read("changed.txt"), text);
        // In the cache: made again, the same table as it was.
        const std::filesystem::path cache = *folder_ / ("cache-" + std::string(changed.kind));
        // The name must carry the player and size asked for below, 3 machines and 3000 games, for
        // the program to find the changed table.
        const std::filesystem::path kept = cache / "velmorantix" / "likelihoods-demo-3x3000.txt";
        std::filesystem::create_directories(kept.parent_path());
        std::ofstream(kept, std::ios::binary) << text;
        const std::string command = "XDG_CACHE_HOME=" + cache.string() + " " + VELMO_BINARY +
                                    " estimate --games 1000 --big 4 --regular 3 --player demo "
                                    "--table-machines 3 --table-games 3000 --threads 2 "
                                    ">/dev/null 2>" +
                                    (*folder_ / "err").string();
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << read("err");
        EXPECT_NE(read("err").find("velmorantix: the likelihood table " + kept.string() +
                                   changed.why + "; making it again\n"),
                  std::string::npos)
            << read("err");
        std::ifstream in(kept, std::ios::binary);
        // The same player and size give the same days, so the new table equals the one from the
        // set-up byte for byte.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);
    }
}

// A --table that is no file is refused at once, never waited on.
TEST_F(EstimateProgramTest, ATableThatIsNoFileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    };
    // Reading a FIFO without a writer would wait, and reading a device of zeros would not end, so
    // the kind of file has to be checked first. The sparse file is a regular one of 3 GiB without
    // a line end, so it is the limit on a line that stops the reading. The off_t keeps the shift
    // from overflowing an int.
    const Case cases[] = {
        {"fifo", velmo::testing::makeFifo, "it is a FIFO, not a regular file"},
        {"zero", velmo::testing::makeZeroLink, "it is a device, not a regular file"},
        {"folder", velmo::testing::makeFolder, "it is a folder"},
        {"huge", [](const auto& path) { velmo::testing::makeSparse(path, off_t{3} << 30); },
         "line 1 is longer than 2097152 bytes"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = *folder_ / c.name;
        c.make(path);
        LaunchOptions options;
        options.arguments = {"estimate",  "--games", "1000",    "--big",      "4",
                             "--regular", "3",       "--table", path.string()};
        const ProgramOutcome outcome = velmo::testing::runGuarded(options);
        // A program ended by a signal has no exit status, so this comes before the status is
        // looked at.
        ASSERT_TRUE(outcome.exited) << c.name << ": signal " << outcome.signal;
        EXPECT_EQ(outcome.status, 2) << c.name;
        EXPECT_EQ(outcome.err, "velmorantix: cannot read the likelihood table " + path.string() +
                                   ": " + c.reason + "\n");
    }
}

TEST_F(EstimateProgramTest, TheTableAndTheJsonAgree) {
    // One question for both forms, so the text and the JSON speak of the same estimate.
    const std::string question =
        "--games 2000 --big 9 --regular 7 --fours 290 --machine-type 3 "
        "--table " +
        table();
    ASSERT_EQ(run(question), 0) << read("err");
    const std::string shown = read("out");
    // The row for type 3, setting 6, whose prior is 1/6 when no weights are given.
    EXPECT_NE(shown.find("| 3 | 6 | 16.7% |"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Most likely setting"), std::string::npos) << shown;
    ASSERT_EQ(run(question + " --json"), 0) << read("err");
    const std::string json = read("out");
    // The payout that must follow ties the match to the candidates' entries, so a posterior
    // standing elsewhere in the JSON is not added to the sum.
    const std::regex posterior("\"posterior\":([0-9.]+),\"payout");
    double total = 0;
    int cells = 0;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), posterior);
         it != std::sregex_iterator(); ++it, ++cells)
        total += std::stod((*it)[1]);
    // The type is known, so there are six candidates and not eighteen.
    EXPECT_EQ(cells, 6) << json;
    // The sum is taken from printed decimals, so the tolerance is wider than in the test of the
    // estimator itself.
    EXPECT_NEAR(total, 1.0, 1e-5) << json;
    EXPECT_NE(json.find("\"small_wins\":{\"4-4-4\":290}"), std::string::npos) << json;
}

}  // namespace
}  // namespace velmo::analysis
