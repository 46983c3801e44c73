// The random counters: two draws per advance, wrapping, and RandomHigh following RandomWide.
#include "lottery/random_counters.h"

#include <gtest/gtest.h>

#include "lottery/random_control.h"

namespace velmo {
namespace {

using lotterytest::drawsBetween;

// Compares one advance with the same two draws made by hand. From low 255, a step of 5 must give
// 260 % 256 = 4.
TEST(AdvanceRandomCounters, AddsDraw128ThenDraw1024AndWraps) {
    struct Case {
        const char* name;
        int low;
        int wide;
        std::uint32_t state;
    };
    const Case cases[] = {
        {"from zero", 0, 0, RandomGenerator::kInitialState},
        {"low at its top wraps", 255, 100, 0xFFFFFF},
        {"wide at its top wraps", 3, 8191, 0x123456},
        {"both near the top", 250, 8000, 0xC0FFEE},
    };
    for (const auto& c : cases) {
        GameState g;
        g.RandomLow = static_cast<int16>(c.low);
        g.RandomWide = static_cast<int16>(c.wide);
        g.Random.setState(c.state);
        // A copy taken before the advance, so it yields the very numbers the counters will use.
        RandomGenerator expected = g.Random;
        // The low step must be drawn first; swapping the two draws would pair each range with the
        // wrong number.
        const int lowStep = expected.draw(128);
        const int wideStep = expected.draw(1024);

        advanceRandomCounters(g);

        EXPECT_EQ(g.RandomLow, (c.low + lowStep) % 256) << c.name;
        EXPECT_EQ(g.RandomWide, (c.wide + wideStep) % 8192) << c.name;
        EXPECT_EQ(g.RandomHigh, g.RandomWide % 32) << c.name;
        // Equal states show that the advance took these two numbers and no more.
        EXPECT_EQ(g.Random.state(), expected.state()) << c.name;
    }
}

TEST(AdvanceRandomCounters, TakesExactlyTwoNumbers) {
    GameState g;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t before = g.Random.state();
        advanceRandomCounters(g);
        ASSERT_EQ(drawsBetween(before, g.Random.state()), 2);
    }
}

TEST(AdvanceRandomCounters, StaysInRangeAndHighFollowsWideOverALongRun) {
    GameState g;
    g.Random.reseed(4711.0);
    bool lowWrapped = false, wideWrapped = false;
    for (int i = 0; i < 200000; ++i) {
        const int lowBefore = g.RandomLow, wideBefore = g.RandomWide;
        advanceRandomCounters(g);
        ASSERT_GE(g.RandomLow, 0);
        ASSERT_LE(g.RandomLow, 255);
        ASSERT_GE(g.RandomWide, 0);
        ASSERT_LE(g.RandomWide, 8191);
        ASSERT_EQ(g.RandomHigh, g.RandomWide % 32);
        // A step is at most 127, less than the range of 256, so a smaller value afterwards can
        // only mean a wrap. The same holds for RandomWide with steps up to 1023 in 8192.
        lowWrapped = lowWrapped || g.RandomLow < lowBefore;
        wideWrapped = wideWrapped || g.RandomWide < wideBefore;
    }
    // Unless both counters wrapped, the range checks would never have been tried at the top edge.
    EXPECT_TRUE(lowWrapped);
    EXPECT_TRUE(wideWrapped);
}

}  // namespace
}  // namespace velmo
