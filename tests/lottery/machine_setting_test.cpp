// The start-up draw of the hidden setting: its range per machine type, the numbers it takes, and
// that it depends on nothing but the value the generator was seeded with.
#include "lottery/machine_setting.h"

#include <gtest/gtest.h>

#include <set>

#include "lottery/random_control.h"

namespace velmo {
namespace {

using lotterytest::drawsBetween;

struct TypeCase {
    int type;
    int settings;  // settings 1..settings are drawn
    int draws;
};

const TypeCase kTypes[] = {{1, 3, 1}, {2, 4, 2}, {3, 6, 1}};

// The first seed of start-up: the minutes and seconds of the clock as the number mmss.
double firstSeed(int minutes, int seconds) {
    return minutes * 100.0 + seconds;
}

GameState seededMachine(double seed, std::uint32_t stateBefore = RandomGenerator::kInitialState) {
    GameState g;
    g.Random.setState(stateBefore);
    g.Random.reseed(seed);
    return g;
}

TEST(DrawMachineSetting, RangesPerTypeOverEverySeedOfAnHour) {
    for (const auto& t : kTypes) {
        std::set<int> settings, chances;
        for (int mm = 0; mm < 60; ++mm) {
            for (int ss = 0; ss < 60; ++ss) {
                GameState g = seededMachine(firstSeed(mm, ss));
                const std::uint32_t before = g.Random.state();
                RandomGenerator expected = g.Random;

                drawMachineSetting(g, t.type);

                ASSERT_EQ(g.MachineType, t.type);
                ASSERT_EQ(g.Setting, expected.draw(t.settings) + 1);
                ASSERT_GE(g.Setting, 1);
                ASSERT_LE(g.Setting, t.settings);
                if (t.type == 2) {
                    ASSERT_EQ(g.StreakChance, expected.draw(100) + 1);
                    ASSERT_GE(g.StreakChance, 1);
                    ASSERT_LE(g.StreakChance, 100);
                } else {
                    ASSERT_EQ(g.StreakChance, 0);
                }
                ASSERT_EQ(drawsBetween(before, g.Random.state()), t.draws);
                settings.insert(g.Setting);
                chances.insert(g.StreakChance);
            }
        }
        EXPECT_EQ(static_cast<int>(settings.size()), t.settings) << "type " << t.type;
        if (t.type == 2) {
            EXPECT_GT(chances.size(), 90u);
        }
    }
}

TEST(DrawMachineSetting, TheSameMinutesAndSecondsGiveTheSameSetting) {
    // Starts in different hours: the generator may have moved on differently before (its low
    // byte is the same at every start), but the seed mmss alone fixes what is drawn.
    const std::uint32_t earlierStates[] = {RandomGenerator::kInitialState, 0x000000, 0xFFFF00,
                                           0x3A5C00};
    for (const auto& t : kTypes) {
        for (int mm = 0; mm < 60; mm += 7) {
            for (int ss = 0; ss < 60; ss += 3) {
                GameState first = seededMachine(firstSeed(mm, ss));
                drawMachineSetting(first, t.type);
                for (std::uint32_t earlier : earlierStates) {
                    GameState again = seededMachine(firstSeed(mm, ss), earlier);
                    drawMachineSetting(again, t.type);
                    ASSERT_EQ(again.Setting, first.Setting) << mm << ":" << ss;
                    ASSERT_EQ(again.StreakChance, first.StreakChance) << mm << ":" << ss;
                }
            }
        }
    }
}

}  // namespace
}  // namespace velmo
