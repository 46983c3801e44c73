// A long day's outline keeps what a pixel column shows: its first, lowest, highest and last point.
#include "graphs/course_outline.h"

#include <gtest/gtest.h>

#include <map>

#include "graph_picture.h"

namespace velmo::graphs {
namespace {

// Checks that thinning a day's course for drawing loses nothing a pixel column would show. The
// long day is reduced to a few points a column, and the lowest and highest medals of each column
// are compared before and after; the short day has its points far apart, so none may go.
TEST(CourseOutlineTest, KeepsEveryColumnsRangeAndEndsWithFewPoints) {
    const DayCourse day = testing::simulatedDay(1, 4, 321, 100000);
    const Scale x{0.0, 100000.0, 100.0, 900.0};  // 800 columns for 100,001 points
    const std::vector<std::size_t> kept = courseOutline(day.games, day.medals, x);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), 0u);
    EXPECT_EQ(kept.back(), day.games.size() - 1);
    // The last game maps to exactly 900, so columns 100 to 900 make 801; four points in each allow
    // 3,204.
    EXPECT_LE(kept.size(), 4u * 801u);
    for (std::size_t k = 1; k < kept.size(); ++k) ASSERT_LT(kept[k - 1], kept[k]);
    std::map<long long, std::pair<long long, long long>> all, drawn;
    auto widen = [](auto& ranges, long long column, long long medals) {
        // A column's first value starts as both its lowest and its highest; later values widen the
        // pair.
        auto [it, fresh] = ranges.try_emplace(column, medals, medals);
        if (!fresh) {
            it->second.first = std::min(it->second.first, medals);
            it->second.second = std::max(it->second.second, medals);
        }
    };
    const auto columnOf = [&](std::size_t i) {
        return static_cast<long long>(std::floor(x.at(static_cast<double>(day.games[i]))));
    };
    for (std::size_t i = 0; i < day.games.size(); ++i) widen(all, columnOf(i), day.medals[i]);
    for (std::size_t i : kept) widen(drawn, columnOf(i), day.medals[i]);
    EXPECT_EQ(drawn, all);
}

TEST(CourseOutlineTest, AShortDayKeepsEveryPoint) {
    // Four points across 600 pixels stand 200 apart, each alone in its column.
    const std::vector<long long> games = {0, 1, 2, 3}, medals = {0, -3, 362, 359};
    EXPECT_EQ(courseOutline(games, medals, Scale{0, 3, 0, 600}),
              (std::vector<std::size_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace velmo::graphs
