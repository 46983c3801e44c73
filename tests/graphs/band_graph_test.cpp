// The band graph from a simulated cell: bands in order and ending at the machines' own results,
// the median and a player's day drawn where their figures are, and bars that count every machine.
#include "graphs/band_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "commands/simulate_graph.h"
#include "graph_picture.h"
#include "sim/percentiles.h"

namespace velmo::graphs {
namespace {

using testing::Picture;

// The plan and the expected figures share these two numbers, so the tests follow when they change.
constexpr long long kMachines = 40;
constexpr long long kGames = 2000;

// Runs one cell for each setting, in the order given, so that cell and panel indexes follow
// `settings`. The 3 in each cell is the same 3 a game that the tests take off the pay to get a
// day's result.
sim::SimulationResult simulatedCells(const std::vector<int>& settings) {
    sim::SimulationPlan plan;
    for (int setting : settings) plan.cells.push_back({3, setting});
    plan.machines = kMachines;
    plan.games = kGames;
    plan.threads = 4;
    // The step must be the one later passed to bandPanelOf, which is told separately how far apart
    // the course's points lie.
    plan.courseEvery = courseStep(kGames);
    return sim::runSimulation(plan);
}

// The simulation runs once for the whole suite and its result is shared by the tests, which
// therefore may only read it. Each test builds its own graph from it, with panel 0 for setting 1
// and panel 1 for setting 6.
class BandGraphTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { result_ = new sim::SimulationResult(simulatedCells({1, 6})); }
    static void TearDownTestSuite() { delete result_; }
    static const sim::SimulationResult& result() { return *result_; }
    static BandGraph graph(bool withOverlay) {
        BandGraph g;
        g.title = "test";
        for (const auto& cell : result().cells)
            g.panels.push_back(bandPanelOf(cell, kGames, courseStep(kGames)));
        // Without this the overlay stays unset, so a test that reads `g.overlay` has to ask for
        // it.
        if (withOverlay) {
            g.overlay = testing::simulatedDay(3, 4, 9000, 3000);
            g.overlayLabel = "a player's day";
        }
        return g;
    }

    static sim::SimulationResult* result_;
};
sim::SimulationResult* BandGraphTest::result_ = nullptr;

// Checks the panel against the cell it was built from: the course runs from game 0 to the last
// game, and its last point is worked out a second time from what each machine paid.
TEST_F(BandGraphTest, BandsAreInOrderAndEndAtTheMachinesOwnResults) {
    for (const auto& cell : result().cells) {
        const BandPanel panel = bandPanelOf(cell, kGames, courseStep(kGames));
        ASSERT_EQ(panel.games.front(), 0);
        ASSERT_EQ(panel.games.back(), kGames);
        for (std::size_t i = 0; i < panel.games.size(); ++i) {
            // Comparing neighbours is enough to order all the bands. Equal values pass, as at a
            // point where many machines stand level.
            for (std::size_t b = 1; b < panel.bands.size(); ++b)
                EXPECT_LE(panel.bands[b - 1][i], panel.bands[b][i]) << "point " << i;
        }
        // The day's end again from the machines' pay alone.
        std::vector<long long> days;
        // A day's result is the pay less 3 for each game: with 2000 games, a machine that paid
        // 6500 ends at 500.
        for (long long paid : cell.paidByMachine) days.push_back(paid - 3 * kGames);
        const auto percentiles = sim::fivePercentiles(days);
        for (std::size_t b = 0; b < panel.bands.size(); ++b)
            EXPECT_EQ(panel.bands[b].back(), percentiles[b]);
        // The count and the sum are compared rather than the lists, so the order of the machines
        // does not matter.
        EXPECT_EQ(panel.dayResults.size(), static_cast<std::size_t>(kMachines));
        EXPECT_EQ(std::accumulate(panel.dayResults.begin(), panel.dayResults.end(), 0LL),
                  std::accumulate(days.begin(), days.end(), 0LL));
    }
}

// Checks that both panels are counted on one set of bins and that no machine falls outside it.
TEST_F(BandGraphTest, TheHistogramCountsEveryMachineOnceOnSharedBins) {
    const BandGraph g = graph(false);
    const Histogram h = histogramOf(g.panels, 30);
    // Must hold before the next line indexes both panels.
    ASSERT_EQ(h.counts.size(), 2u);
    EXPECT_EQ(h.counts[0].size(), h.counts[1].size());
    for (std::size_t p = 0; p < h.counts.size(); ++p) {
        EXPECT_EQ(std::accumulate(h.counts[p].begin(), h.counts[p].end(), 0LL), kMachines);
        for (long long v : g.panels[p].dayResults) {
            // The bin is worked out here from the edges alone. With a low of -1000 and a width of
            // 100, a result of -950 gives 0.5 and so bin 0. The upper end is exclusive: a result
            // exactly on it would need one more bin.
            const double bin = std::floor((static_cast<double>(v) - h.low) / h.width);
            EXPECT_GE(bin, 0.0);
            EXPECT_LT(bin, static_cast<double>(h.counts[p].size()));
        }
    }
    // The low edge must be a whole multiple of the width. A negative low works too, since fmod
    // then gives -0.0, which equals 0.0.
    EXPECT_EQ(std::fmod(h.low, h.width), 0.0) << "bins start on a round edge";
}

// Paints the whole page, then looks for the line colours at the places where bandLayout's scales
// put the figures. The expected points come from the layout, not from fixed coordinates, so they
// move with it.
TEST_F(BandGraphTest, TheMedianAndThePlayersDayAreDrawnWhereTheirFiguresAre) {
    const BandGraph g = graph(true);
    const PageSize page = bandPage(g.panels.size());
    const Picture picture(static_cast<int>(page.width), static_cast<int>(page.height),
                          [&](cairo_t* cr) { paintBandGraph(cr, g); });
    const Histogram h = histogramOf(g.panels, 30);
    for (std::size_t p = 0; p < g.panels.size(); ++p) {
        const PlotArea area = bandLayout(g, h, p).bands;
        const BandPanel& panel = g.panels[p];
        // Samples points 5, 22, 39 and so on rather than every one.
        for (std::size_t i = 5; i < panel.games.size(); i += 17) {
            const double x = area.x.at(static_cast<double>(panel.games[i]));
            // Band 2 is the middle one of the five percentiles, the median.
            const double y = area.y.at(static_cast<double>(panel.bands[2][i]));
            // The player's line may cross the median; only check where it stays clear.
            const double overlayY =
                area.y.at(static_cast<double>(g.overlay->medalsAt(panel.games[i])));
            // Within 6 units of each other the player's line may hide the median's colour, so such
            // points are passed over without a check.
            if (std::abs(overlayY - y) > 6) {
                EXPECT_TRUE(picture.near(x, y, palette::kMedian)) << "point " << i;
            }
        }
        if (p == 0) continue;  // the first panel's legend covers part of its plot
        // Stays below the overlay's last game, so the day is looked up only where it has figures.
        for (long long game = 150; game < g.overlay->lastGame(); game += 211) {
            EXPECT_TRUE(picture.near(area.x.at(static_cast<double>(game)),
                                     area.y.at(static_cast<double>(g.overlay->medalsAt(game))),
                                     palette::kOverlay))
                << "panel " << p << " game " << game;
        }
    }
}

TEST_F(BandGraphTest, PanelsShareTheirScalesAndThreeGoSideBySide) {
    const BandGraph g = graph(false);
    const Histogram h = histogramOf(g.panels, 30);
    // Two panels stand next to each other in one row, so one can be compared with the other
    // directly.
    const PanelLayout first = bandLayout(g, h, 0), second = bandLayout(g, h, 1);
    EXPECT_EQ(first.bands.y.low, second.bands.y.low);
    EXPECT_EQ(first.bands.y.high, second.bands.y.high);
    EXPECT_EQ(first.histogram.x.low, second.histogram.x.low);
    EXPECT_LT(first.bands.right, second.bands.left);
    EXPECT_EQ(first.bands.top, second.bands.top);
    // Page coordinates grow downwards, so a smaller bottom means that the bands lie above the
    // histogram.
    EXPECT_LT(first.bands.bottom, first.histogram.top);
    // Six panels keep the width of three and only add height.
    const PageSize six = bandPage(6), three = bandPage(3);
    EXPECT_EQ(six.width, three.width);
    EXPECT_GT(six.height, three.height) << "settings 4 to 6 on a second row";
}

// The subtitle says whose play the bands are: the demonstration's, or the player's asked for.
TEST(BandGraphSubtitleTest, NamesThePlayer) {
    const struct {
        sim::Player player;
        const char* named;
    } cases[] = {{sim::Player::demo, "the automatic demonstration"},
                 {sim::Player::manual, "a player who does not aim"},
                 {sim::Player::skilled, "a skilled player"},
                 {sim::Player::perfect, "the perfect player"}};
    for (const auto& c : cases) {
        velmo::SimulationGraph graph;
        graph.machines = 1000;
        graph.games = 8000;
        graph.player = c.player;
        const std::string subtitle = velmo::bandGraphSubtitle(graph);
        EXPECT_NE(subtitle.find(c.named), std::string::npos) << subtitle;
        // The demonstration's own phrase contains the word, so only the other players are checked
        // for its absence.
        if (c.player != sim::Player::demo) {
            EXPECT_EQ(subtitle.find("demonstration"), std::string::npos) << subtitle;
        }
    }
}

}  // namespace
}  // namespace velmo::graphs
