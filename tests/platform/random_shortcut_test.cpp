// The generator's whole-number shortcuts against the float arithmetic they stand for, over every
// state of the sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/random.h"

namespace velmo {
namespace {

// Runs two generators in step from the same initial state, one through a shortcut and the other
// through the plain call, and compares their results. The parameterised tests take kPeriod steps,
// one for each value of the 24-bit state; the last test sets drawPair against two single draws.
// Each pass must advance both generators equally, or every later comparison would be between
// different states.
constexpr long long kPeriod = 1LL << 24;

class DrawShortcutTest : public ::testing::TestWithParam<int> {};

TEST_P(DrawShortcutTest, DrawIsTheFloorOfTheScaledNumberInEveryState) {
    const int n = GetParam();
    RandomGenerator shortcut, reference;
    // Mismatches are counted, not asserted one by one, so a broken shortcut gives one failure with
    // a total instead of millions of messages.
    long long mismatches = 0;
    for (long long i = 0; i < kPeriod; ++i) {
        if (shortcut.draw(n) != scaledFloor(reference.random(), n)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    // Equal numbers are not enough: draw must also leave the sequence where random() leaves it.
    EXPECT_EQ(shortcut.state(), reference.state());
}

// Powers of two take the shortcut; 100 and 5 keep the float product.
INSTANTIATE_TEST_SUITE_P(Counts, DrawShortcutTest,
                         ::testing::Values(1, 16, 128, 1024, 2048, 1 << 24, 100, 5),
                         [](const auto& test) { return "Of" + std::to_string(test.param); });

class BelowShortcutTest : public ::testing::TestWithParam<float> {};

TEST_P(BelowShortcutTest, IsTheFloatComparisonInEveryState) {
    const float p = GetParam();
    RandomGenerator shortcut, reference;
    long long mismatches = 0, below = 0;
    for (long long i = 0; i < kPeriod; ++i) {
        const bool expected = reference.random() < p;
        if (shortcut.randomBelow(p) != expected) ++mismatches;
        below += expected ? 1 : 0;
    }
    EXPECT_EQ(mismatches, 0) << p;
    // Over the whole period each multiple of 1 / 2^24 comes up once, so the share below p is off
    // by less than one state, about 6e-8, well inside the tolerance. The clamp matters only for a
    // chance outside 0 to 1.
    EXPECT_NEAR(static_cast<double>(below) / kPeriod, std::clamp(static_cast<double>(p), 0.0, 1.0),
                1e-6);
}

// The demonstration's two chances, their neighbours and the ends of the range.
INSTANTIATE_TEST_SUITE_P(Chances, BelowShortcutTest,
                         ::testing::Values(0.2f, 0.3f, std::nextafter(0.2f, 1.0f),
                                           std::nextafter(0.3f, 0.0f), 0.5f, 0.0f, 1.0f,
                                           0.0000001f),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

TEST(DrawPairTest, IsTwoDrawsInARow) {
    RandomGenerator pair, single;
    for (int i = 0; i < 100000; ++i) {
        // No draw returns -1, so an output that drawPair left unwritten fails the comparison.
        int first = -1, second = -1;
        pair.drawPair(128, 1024, first, second);
        ASSERT_EQ(first, single.draw(128));
        ASSERT_EQ(second, single.draw(1024));
        ASSERT_EQ(pair.state(), single.state());
    }
    // Repeats the check with counts that are not powers of two, going on from the state the loop
    // left equal in both generators.
    int a = -1, b = -1;
    pair.drawPair(100, 3, a, b);
    EXPECT_EQ(a, single.draw(100));
    EXPECT_EQ(b, single.draw(3));
}

// A jump back undoes the jump it is taken of from every state, and a generator stepped on by
// n draws comes back to where it stood.
TEST(JumpTest, TheInverseStepsBackFromEveryState) {
    for (const int steps : {1, 2, 3, 4, 96}) {
        const RandomGenerator::Jump on = RandomGenerator::jumpOf(steps);
        const RandomGenerator::Jump back = on.inverse();
        long long mismatches = 0;
        for (std::uint32_t state = 0; state < kPeriod; ++state) {
            if (back.from(on.from(state)) != state) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << steps;
        RandomGenerator g;
        const std::uint32_t start = g.state();
        for (int i = 0; i < steps; ++i) g.draw(2);
        EXPECT_EQ(back.from(g.state()), start) << steps;
    }
}

}  // namespace
}  // namespace velmo
