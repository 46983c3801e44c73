// The slump graph drawn from a simulated day: the line passes where the trace's medals are, the
// bonuses are marked where they paid, and the files are real PNG, SVG and PDF pages.
#include "graphs/slump_graph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "graph_picture.h"
#include "support/temp_folder.h"

namespace velmo::graphs {
namespace {

using testing::Picture;

// The day is simulated once for the suite and shared by its tests, which only read it through a
// const reference.
class SlumpGraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { day_ = new DayCourse(testing::simulatedDay(3, 6, 5, 4000)); }
    static void TearDownTestSuite() { delete day_; }
    static const DayCourse& day() { return *day_; }

    // Owned by the suite: it points to a day only between SetUpTestSuite and TearDownTestSuite, so
    // nothing outside these tests may call `day()`.
    static DayCourse* day_;
};
DayCourse* SlumpGraphTest::day_ = nullptr;

// Far enough from any bonus that its mark cannot cover the line there.
bool clearOfMarks(const DayCourse& c, long long game) {
    // The limit is strict: a game 29 away from a bonus is skipped, one exactly 30 away is sampled.
    for (const BonusMark& mark : c.bonuses)
        if (std::llabs(mark.game - game) < 30) return false;
    return true;
}

TEST_F(SlumpGraphTest, TheLinePassesThroughTheTracesMedalsAtSampledGames) {
    const Picture picture(1000, 560, [](cairo_t* cr) { paintSlumpGraph(cr, day(), kSlumpPage); });
    // The layout is computed apart from the painting, from the same day and page. The pixel checks
    // hold only while paintSlumpGraph places its axes as slumpLayout does.
    const PlotArea area = slumpLayout(day(), kSlumpPage);
    int checked = 0;
    // In steps of 97 from game 100, a day of 4000 games gives at most 41 samples, the last at game
    // 3980.
    for (long long game = 100; game < day().lastGame(); game += 97) {
        if (!clearOfMarks(day(), game)) continue;
        const double x = area.x.at(static_cast<double>(game));
        const double y = area.y.at(static_cast<double>(day().medalsAt(game)));
        // With the default reach of 2 this searches a square of 5 by 5 pixels round the rounded
        // point, which allows for rounding and smoothed edges.
        EXPECT_TRUE(picture.near(x, y, palette::kCourse)) << "game " << game;
        // A fifth of the plot's height away, the line is not there.
        EXPECT_FALSE(picture.near(x, y + (area.bottom - area.top) / 5, palette::kCourse, 1))
            << "game " << game;
        ++checked;
    }
    // Without this the test would pass with nothing compared if the bonuses lay so close together
    // that every sample was skipped.
    EXPECT_GT(checked, 10);
}

TEST_F(SlumpGraphTest, EveryBonusIsMarkedInItsColourWhereItPaid) {
    const Picture picture(1000, 560, [](cairo_t* cr) { paintSlumpGraph(cr, day(), kSlumpPage); });
    const PlotArea area = slumpLayout(day(), kSlumpPage);
    // Guards the loop below, which would pass without a single check on a day that had no bonuses.
    ASSERT_GT(day().bonuses.size(), 10u);
    for (const BonusMark& mark : day().bonuses) {
        // A reach of 3 looks at 7 by 7 pixels round the mark's game and medals. The colour depends
        // on the kind of bonus, so a big one drawn as a regular one fails.
        EXPECT_TRUE(picture.near(area.x.at(static_cast<double>(mark.game)),
                                 area.y.at(static_cast<double>(mark.medals)),
                                 mark.big ? palette::kBig : palette::kRegular, 3))
            << "game " << mark.game;
    }
}

TEST_F(SlumpGraphTest, TheAxesHoldTheWholeDay) {
    const PlotArea area = slumpLayout(day(), kSlumpPage);
    EXPECT_LE(area.x.low, 0.0);
    EXPECT_GE(area.x.high, static_cast<double>(day().lastGame()));
    // Every game's medals are checked, not just the final sum, because the highest or lowest point
    // can fall anywhere in the day.
    for (long long medals : day().medals) {
        EXPECT_GE(static_cast<double>(medals), area.y.low);
        EXPECT_LE(static_cast<double>(medals), area.y.high);
    }
    EXPECT_GT(area.left, 0.0);
    EXPECT_LT(area.right, kSlumpPage.width);
    EXPECT_LT(area.bottom, kSlumpPage.height);
}

class GraphFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // GoogleTest builds a new fixture object for each test, so no test finds files that another
    // one wrote.
    velmo::testing::TempFolder folder_{"graph"};
};

TEST_F(GraphFileTest, EachEndingGivesItsFormatAtThePagesSize) {
    const DayCourse day = testing::simulatedDay(1, 2, 77, 1500);
    ASSERT_EQ(writeSlumpGraph(day, path("day.png")), "");
    // The capitals are deliberate: the format must follow the ending in any case, while the file
    // keeps the name as given.
    ASSERT_EQ(writeSlumpGraph(day, path("day.SVG")), "");
    ASSERT_EQ(writeSlumpGraph(day, path("day.pdf")), "");
    const std::string png = testing::fileBytes(path("day.png"));
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // pngSize reads the width at byte 16 and the height at byte 20, after the 8-byte signature and
    // the length and type of the first chunk.
    EXPECT_EQ(testing::pngSize(png), (std::pair<long, long>{1000, 560}));
    const std::string svg = testing::fileBytes(path("day.SVG"));
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // file begins.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("width=\"1000pt\" height=\"560pt\""), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    const std::string pdf = testing::fileBytes(path("day.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 1000 560 ]"), std::string::npos);
    EXPECT_NE(pdf.find("DejaVu"), std::string::npos) << "the text is set in a real font";
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

// Two runs of the program: Cairo numbers an SVG's clip paths by a count that lives as long as
// the process, so the bytes are the same from run to run, not from file to file within one.
TEST_F(GraphFileTest, TheSameTraceDrawsTheSameBytesEveryRun) {
    {
        // The inner block closes the stream, so the whole trace is on disk before the program
        // below reads it.
        std::ofstream trace(path("day.jsonl"), std::ios::binary);
        const sim::DayPlan plan{1000, false, &trace};
        sim::simulateMachine({2, 4, 300}, plan);
    }
    for (const char* ending : {".png", ".svg", ".pdf"}) {
        for (const char* name : {"a", "b"}) {
            // Each drawing is a process of its own. The paths go to the shell unquoted, so the
            // temporary folder's path must hold no spaces.
            const std::string command = std::string(VELMO_BINARY) + " graph " + path("day.jsonl") +
                                        " -o " + path(name + std::string(ending));
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        const std::string a = testing::fileBytes(path(std::string("a") + ending));
        // fileBytes gives an empty string for a file it cannot open, so two missing files would
        // otherwise compare as equal.
        EXPECT_GT(a.size(), 1000u) << ending;
        EXPECT_EQ(a, testing::fileBytes(path(std::string("b") + ending))) << ending;
    }
}

TEST_F(GraphFileTest, AFailedWriteLeavesNoFileAndSaysWhy) {
    const DayCourse day = testing::simulatedDay(3, 1, 0, 200);
    EXPECT_EQ(writeSlumpGraph(day, path("day.gif")),
              "the file name must end in .png, .svg or .pdf");
    // Each format is tried, and only a message that is not empty is asked for, since its wording
    // may differ between them.
    for (const char* name :
         {"no/such/folder/day.png", "no/such/folder/day.svg", "no/such/folder/day.pdf"})
        EXPECT_NE(writeSlumpGraph(day, path(name)), "") << name;
    std::filesystem::remove_all(folder_ / "no");
    // The whole folder is looked at, so a partial or temporary file under another name would fail
    // the test as well.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST(GraphFormatTest, IsChosenByTheEndingInAnyCase) {
    EXPECT_EQ(graphFormatOf("a.png"), GraphFormat::png);
    EXPECT_EQ(graphFormatOf("A.PDF"), GraphFormat::pdf);
    // Only the end of the path counts: a folder named like a format does not decide, a bare `png`
    // without its dot is no ending, and in `day.png.txt` the last ending rules.
    EXPECT_EQ(graphFormatOf("dir.svg/x.Svg"), GraphFormat::svg);
    EXPECT_EQ(graphFormatOf("png"), std::nullopt);
    EXPECT_EQ(graphFormatOf("day.png.txt"), std::nullopt);
}

}  // namespace
}  // namespace velmo::graphs
