// The bonus draw: thresholds per setting, the bonus number made of RandomHigh and RandomLow, and
// the balance reset on a hit.
#include <gtest/gtest.h>

#include "lottery/flag_lottery.h"
#include "lottery/random_control.h"

namespace velmo {
namespace {

using lotterytest::drawsBetween;
using lotterytest::freshMachine;

enum class Drawn { none, big, regular };

// One call of bonusDraw. The bonus number is b = 256 * high + low, so high 1 with low 0 is b 256.
struct BonusCase {
    const char* name;
    int setting;
    int high;
    int low;
    Drawn drawn;
};

// Runs one case and checks everything the draw may touch: the two bonus flags, the balance, the
// small-win flags and the generator.
void checkBonusCase(const BonusCase& c) {
    GameState g = freshMachine(3, c.setting);
    // 400 differs from the 256 set on a hit, so both a missing reset and an unwanted one show.
    g.PayoutBalance = 400;
    g.RandomHigh = static_cast<int16>(c.high);
    g.RandomLow = static_cast<int16>(c.low);
    const std::uint32_t before = g.Random.state();

    const bool hit = bonusDraw(g);

    EXPECT_EQ(hit, c.drawn != Drawn::none) << c.name;
    EXPECT_EQ(g.BonusFlags[kBigBonusFlag], c.drawn == Drawn::big ? 1 : 0) << c.name;
    EXPECT_EQ(g.BonusFlags[kRegularBonusFlag], c.drawn == Drawn::regular ? 1 : 0) << c.name;
    EXPECT_EQ(g.PayoutBalance, c.drawn == Drawn::none ? 400 : 256) << c.name;
    for (int i = kFirstSmallWinFlag; i <= kLastSmallWinFlag; ++i) EXPECT_EQ(g.BonusFlags[i], 0);
    // The draw only reads counters that were advanced earlier, so it must take no random number
    // itself.
    EXPECT_EQ(drawsBetween(before, g.Random.state()), 0) << c.name;
}

// Setting 1 has 20 values for the big bonus and 13 for the regular one: b 0 to 19, then 20 to 32,
// and nothing from 33 on.
TEST(BonusDraw, SettingOneEdges) {
    const BonusCase cases[] = {
        {"b 0 is big", 1, 0, 0, Drawn::big},
        {"b 19 is big", 1, 0, 19, Drawn::big},
        {"b 20 is regular", 1, 0, 20, Drawn::regular},
        {"b 32 is regular", 1, 0, 32, Drawn::regular},
        {"b 33 is neither", 1, 0, 33, Drawn::none},
        {"b 255 is neither", 1, 0, 255, Drawn::none},
        // RandomHigh counts 256 each: b = 256 is far above every threshold.
        {"b 256 is neither", 1, 1, 0, Drawn::none},
        {"b 8191 is neither", 1, 31, 255, Drawn::none},
    };
    for (const auto& c : cases) checkBonusCase(c);
}

TEST(BonusDraw, EverySettingsEdges) {
    struct Thresholds {
        int setting;
        int big;
        int regular;
    };
    // The regular column is a width, not an upper limit. For setting 6 the regular bonus runs from
    // b 37 to 86, as 37 + 50 = 87 is the first value without a bonus.
    const Thresholds table[] = {{1, 20, 13}, {2, 27, 15}, {3, 34, 19},
                                {4, 36, 28}, {5, 36, 38}, {6, 37, 50}};
    for (const auto& t : table) {
        const int edge = t.big + t.regular;
        const BonusCase cases[] = {
            {"lowest b is big", t.setting, 0, 0, Drawn::big},
            {"last big", t.setting, 0, t.big - 1, Drawn::big},
            {"first regular", t.setting, 0, t.big, Drawn::regular},
            {"last regular", t.setting, 0, edge - 1, Drawn::regular},
            {"first without bonus", t.setting, 0, edge, Drawn::none},
        };
        for (const auto& c : cases) {
            // The case names repeat for every setting, so the trace tells which one failed.
            SCOPED_TRACE(::testing::Message() << "setting " << t.setting);
            checkBonusCase(c);
        }
    }
}

}  // namespace
}  // namespace velmo
