// A trace read as a day's course: the medals from the pays and the bet, the bonuses where they
// paid, and a broken trace named by its line.
#include "graphs/day_course.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmo::graphs {
namespace {

// One game line of a trace in which just the game number, the total pay and the medals field vary.
// The flags, `big` and `regular` stay 0, so whatever the reader tells apart between two such lines
// comes from those three values. The line must end in a brace and a newline, since a test below
// inserts a field before them.
std::string gameLine(long long game, int total, long long medals) {
    return "{\"game\":" + std::to_string(game) +
           ",\"pass\":1,\"flags\":[0,0,0,0,0,0],"
           "\"stops\":[1,2,3],\"pays\":[0,0,0,0,0],\"total\":" +
           std::to_string(total) + ",\"medals\":" + std::to_string(medals) +
           ",\"balance\":256,\"big\":0,\"regular\":0}\n";
}

TEST(DayCourseTest, MedalsArePayMinusBetAndBonusesAreMarkedWhereTheyPaid) {
    std::istringstream in("{\"machine_type\":2,\"setting\":5,\"streak_chance\":40}\n" +
                          gameLine(1, 365, 0) + gameLine(2, 0, 0) + gameLine(3, 90, 0) +
                          gameLine(4, 15, 0) + gameLine(5, 2, 0));
    const ReadCourse read = readDayCourse(in);
    ASSERT_EQ(read.error, "");
    const DayCourse& c = read.course;
    EXPECT_EQ(c.machineType, 2);
    EXPECT_EQ(c.setting, 5);
    EXPECT_EQ(c.games, (std::vector<long long>{0, 1, 2, 3, 4, 5}));
    // Each game adds its total less a bet of 3 to the running sum, which starts at 0 for game 0:
    // 365 - 3 = 362, then 0 - 3 gives 359, 90 - 3 gives 446, 15 - 3 gives 458 and 2 - 3 gives 457.
    EXPECT_EQ(c.medals, (std::vector<long long>{0, 362, 359, 446, 458, 457}));
    // Only the pays of 365 and 90 are marked, as a big and a regular bonus; the pays of 15 and 2
    // are not. A mark's medals are the sum after its own pay.
    ASSERT_EQ(c.bonuses.size(), 2u);
    EXPECT_EQ(c.bonuses[0].game, 1);
    EXPECT_TRUE(c.bonuses[0].big);
    EXPECT_EQ(c.bonuses[0].medals, 362);
    EXPECT_EQ(c.bonuses[1].game, 3);
    EXPECT_FALSE(c.bonuses[1].big);
    EXPECT_EQ(c.medalsAt(0), 0);
    EXPECT_EQ(c.medalsAt(3), 446);
    // Past the last game the final value holds, so asking for game 99 of a five-game day gives
    // 457.
    EXPECT_EQ(c.medalsAt(99), 457);
}

TEST(DayCourseTest, AWindowTracesProgramTimeIsIgnored) {
    std::string line = gameLine(1, 5, 15002);
    // The last two characters are the closing brace and the newline, so the extra field lands
    // inside the object.
    line.insert(line.size() - 2, ",\"t_ms\":1234");
    std::istringstream in("{\"machine_type\":3,\"setting\":1,\"streak_chance\":0}\n" + line);
    const ReadCourse read = readDayCourse(in);
    ASSERT_EQ(read.error, "");
    // The course is 5 - 3 = 2, although the line's own medals field says 15002.
    EXPECT_EQ(read.course.medals.back(), 2);
}

// A trace's machine line names its player and switch-on time; an older one without them reads
// as before, with neither.
TEST(DayCourseTest, ThePlayerAndTheSwitchOnTimeAreRead) {
    std::istringstream in(
        "{\"machine_type\":1,\"setting\":3,\"streak_chance\":0,\"player\":\"skilled\","
        "\"seed\":36044,\"switched_on\":\"10:00:44\"}\n" +
        gameLine(1, 0, 0));
    const ReadCourse read = readDayCourse(in);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.course.player, "skilled");
    EXPECT_EQ(read.course.switchedOn, "10:00:44");
    std::istringstream old("{\"machine_type\":1,\"setting\":3,\"streak_chance\":0}\n" +
                           gameLine(1, 0, 0));
    const ReadCourse older = readDayCourse(old);
    ASSERT_EQ(older.error, "");
    EXPECT_EQ(older.course.player, "");
    EXPECT_EQ(older.course.switchedOn, "");
}

struct BrokenCase {
    std::string text;
    std::string error;
};

class BrokenTraceTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTraceTest, IsRefusedWithItsLineNamed) {
    std::istringstream in(GetParam().text);
    // The whole message is compared, so rewording an error in the reader means changing its case
    // here too.
    EXPECT_EQ(readDayCourse(in).error, GetParam().error);
}

const std::string kMachine = "{\"machine_type\":3,\"setting\":6,\"streak_chance\":0}\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTraceTest,
    ::testing::Values(
        BrokenCase{"", "the trace is empty"},
        BrokenCase{"hello\n", "line 1: not a trace's machine line (machine_type, setting)"},
        BrokenCase{kMachine + gameLine(1, 0, 0) + "{\"game\":2}\n",
                   "line 3: not a game line (game, total)"},
        BrokenCase{kMachine + gameLine(2, 0, 0), "line 2: game 2 out of order"},
        BrokenCase{kMachine + gameLine(1, 0, 0) + gameLine(1, 0, 0), "line 3: game 1 out of order"},
        BrokenCase{kMachine + gameLine(1, 366, 0), "line 2: a pay of 366 medals cannot be"},
        BrokenCase{kMachine + gameLine(1, -1, 0), "line 2: a pay of -1 medals cannot be"},
        BrokenCase{"{\"machine_type\":3,\"setting\":6,\"player\":\"\\u001b[2J\"}\n",
                   "line 1: player is not a word of letters"},
        BrokenCase{"{\"machine_type\":3,\"setting\":6,\"player\":\"demo\",\"switched_on\":"
                   "\"tomorrow\"}\n",
                   "line 1: switched_on is not a time hh:mm:ss"}));

}  // namespace
}  // namespace velmo::graphs
