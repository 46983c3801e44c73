// The moment a scripted key after the end comes: whole passes after now, never an overflow.
#include <gtest/gtest.h>

#include <limits>

#include "realtime/real_time.h"

namespace velmo {
namespace {

TEST(TimeAfter, CountsPassesAndStopsAtTheFarthestTime) {
    constexpr Nanoseconds kFarthest = std::numeric_limits<Nanoseconds>::max();
    constexpr Nanoseconds kPass = 1'000'000'000 / 28;
    const struct {
        Nanoseconds from;
        long long count;
        Nanoseconds expected;
    } cases[] = {
        {1000, 0, 1000},
        {1000, -5, 1000},
        {1000, 3, 1000 + 3 * kPass},
        {0, std::numeric_limits<long long>::max(), kFarthest},
        {5'000'000'000'000LL, std::numeric_limits<long long>::max() - 1, kFarthest},
        {kFarthest - kPass, 1, kFarthest},
        {kFarthest - kPass, 2, kFarthest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timeAfter(c.from, c.count, kPass), c.expected) << c.from << " + " << c.count;
    }
}

}  // namespace
}  // namespace velmo
