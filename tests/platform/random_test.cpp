// The random sequence and reseeding must match the machine's bit for bit.
#include "platform/random.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(RandomGenerator, FirstValuesFromTheInitialState) {
    RandomGenerator rng;
    EXPECT_DOUBLE_EQ(rng.random(), 0.7055475115776062);
    EXPECT_DOUBLE_EQ(rng.random(), 0.5334240198135376);
    EXPECT_DOUBLE_EQ(rng.random(), 0.5795186161994934);
}

TEST(RandomGenerator, ReseedSetsBits8To23FromTheDoubleWords) {
    struct Case {
        double seed;
        std::uint32_t before;
        std::uint32_t after;
    };
    const Case cases[] = {
        {1.0, RandomGenerator::kInitialState, 0x3FF000},
        {0.0, 0xABCDEF, 0x0000EF},
        {-1.0, 0x000012, 0xBFF012},
        {5959.0, 0x050000, ((0x40B7u ^ 0x4700u) << 8)},
    };
    for (const auto& c : cases) {
        RandomGenerator rng;
        rng.setState(c.before);
        rng.reseed(c.seed);
        EXPECT_EQ(rng.state(), c.after) << "seed " << c.seed;
    }
}

TEST(RandomGenerator, ReseedOneWithLowByteZeroGivesTheKnownValue) {
    RandomGenerator rng;
    rng.reseed(1.0);
    EXPECT_DOUBLE_EQ(rng.random(), 0.7648736834526062);
}

TEST(ScaledFloor, UsesTheSingleProductNotTheDoubleOne) {
    // State 13981013: u = 0.8333333134... times 6 is 4.99999988 exactly, which rounds to 5.0f in
    // single precision. The machine's draw gives 5 here; a double product would give 4.
    const float u = 13981013.0f / 16777216.0f;
    EXPECT_EQ(static_cast<int>(static_cast<double>(u) * 6.0), 4);
    EXPECT_EQ(scaledFloor(u, 6), 5);
    // State 2181038: u = 0.13 (in float) times 100 gives 13 in float, 12 in double.
    EXPECT_EQ(scaledFloor(2181038.0f / 16777216.0f, 100), 13);
    EXPECT_EQ(scaledFloor(0.5f, 128), 64);
    EXPECT_EQ(scaledFloor(0.0f, 100), 0);
}

TEST(RandomGenerator, DrawStaysInRangeOverAFullPeriod) {
    RandomGenerator rng;
    int lowest = 1000, highest = -1;
    for (int i = 0; i < (1 << 24); i += 64) {
        for (int j = 0; j < 64; ++j) {
            const int d = rng.draw(1024);
            lowest = std::min(lowest, d);
            highest = std::max(highest, d);
        }
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 1023);
}

}  // namespace
}  // namespace velmo
