// The main loop's passes: reel steps, stop keys in order, the lever and the setting keys.
#include "game/main_loop.h"

#include <gtest/gtest.h>

#include "core/game_events.h"
#include "game/game_fixture.h"
#include "platform/keyboard.h"
#include "platform/program_clock.h"
#include "platform/screen_services.h"
#include "support/screen_rows.h"

namespace velmo {
namespace {

// Plays single passes on a fresh machine that has a keyboard but no screen, clock or files.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assignment replaces the whole machine, host included, so the keyboard has to be
        // attached after it.
        g = testing::freshMachine();
        g.host.keyboard = &keys;
    }
    // Runs one pass with `key` waiting (none for "").
    void pass(const std::string& key = "") {
        if (!key.empty()) keys.push(key);
        ProgramEnd end;
        // A false result means the program goes on. ASSERT returns only from this helper, so a
        // test carries on after a failure here.
        ASSERT_FALSE(runPass(g, ++passes, LoopLimits{}, end));
    }
    // The condition is checked before each pass, so no pass is run if it already holds. It may
    // have side effects, such as pushing a key.
    void passUntil(auto condition, int limit = 200) {
        for (int i = 0; i < limit && !condition(); ++i) pass();
        ASSERT_TRUE(condition());
    }

    Machine g;
    KeyboardBuffer keys;
    long long passes = 0;
};

// Start-up leaves each reel at position 21 with state 2, so one step wraps it to position 1 and
// state 1, at rest. The lamp follows one pass later, once a pass begins with all the reels at
// rest.
TEST_F(MainLoopTest, FirstPassBringsEveryReelToRestAtStopOne) {
    pass();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.ReelPos[r], 1);
        EXPECT_EQ(g.ReelState[r], 1);
    }
    EXPECT_EQ(g.ReachLamp, 0);
    pass();
    EXPECT_EQ(g.ReachLamp, 1) << "symbol 1 on every middle row lights the bonus lamp";
    EXPECT_EQ(g.Medals, 100) << "no payout before the first game";
}

TEST_F(MainLoopTest, EachPassTakesFourNumbersWhileWaiting) {
    pass();
    pass();
    // This is a copy: drawing from it leaves the machine's own generator alone.
    RandomGenerator expected = g.Random;
    for (int i = 0; i < 4; ++i) expected.random();
    pass();
    EXPECT_EQ(g.Random.state(), expected.state());
}

TEST_F(MainLoopTest, StopKeysOutOfOrderAreIgnoredAndLost) {
    pass();
    pass("0");
    ASSERT_EQ(g.ReelState[1], 0);
    // The lever takes three medals from the first hundred.
    EXPECT_EQ(g.Medals, 97);
    EXPECT_EQ(g.PayoutDone, 0);
    EXPECT_EQ(g.ReachLamp, 0) << "the lever puts the bonus lamp out";
    pass("2");
    pass("3");
    EXPECT_EQ(g.ReelState[2], 0);
    EXPECT_EQ(g.ReelState[3], 0);
    pass("0");
    EXPECT_EQ(g.Medals, 97) << "no lever while the reels spin";
    pass("1");
    // State 0 is a spinning reel and 1 a reel at rest; a higher state is a stopped reel that still
    // has steps to go.
    EXPECT_GE(g.ReelState[1], 1);
    passUntil([&] { return g.ReelState[1] == 1; });
    EXPECT_EQ(g.ReelState[2], 0) << "the earlier 2 was not remembered";
}

// Keeps the total of each payout reported, so that a second payout for the same game would show as
// a second entry.
struct PayoutLog : GameEvents {
    std::vector<int> totals;
    void gamePaid(const GameState&, const LineEvaluation&, int total) override {
        totals.push_back(total);
    }
};

TEST_F(MainLoopTest, AGamePlayedByKeysIsPaidOnceAndWaitsForTheNextLever) {
    PayoutLog payouts;
    g.host.events = &payouts;
    pass();
    pass("0");
    pass("1");
    passUntil([&] { return g.ReelState[1] == 1; });
    // A refused centre stop leaves the reel spinning: ask again until it is taken.
    passUntil([&] {
        // A key is pushed only while the reel spins. Once the stop is taken and the reel is
        // running out its steps, no further "2" is sent.
        if (g.ReelState[2] == 0) keys.push("2");
        return g.ReelState[2] == 1;
    });
    pass("3");
    passUntil([&] { return g.PayoutDone == 1; });
    EXPECT_EQ(g.ReelState[3], 1);
    ASSERT_EQ(payouts.totals.size(), 1u);
    EXPECT_EQ(g.Medals, 97 + payouts.totals[0]);
    const int medals = g.Medals;
    pass();
    pass();
    EXPECT_EQ(g.Medals, medals) << "nothing happens until the next lever";
}

TEST_F(MainLoopTest, ReelWeightKeyCyclesThroughFiftyValues) {
    for (int start : {0, 6, 49}) {
        g.ReelWeight = static_cast<int16>(start);
        pass("!");
        EXPECT_EQ(g.ReelWeight, (start + 1) % 50);
        // One press was made above, so 49 more complete the cycle of 50. From 49 the first press
        // gives 0 and the last gives 49 again.
        for (int i = 1; i < 50; ++i) pass("!");
        EXPECT_EQ(g.ReelWeight, start);
    }
}

TEST_F(MainLoopTest, DemonstrationKeyTogglesAndTheDemonstrationPlays) {
    // Enough for the whole run: even a lever in each of the 3000 passes would take only 9000
    // medals.
    g.Medals = 30000;
    pass("$");
    EXPECT_EQ(g.AutoDemo, 1);
    long long games = 0;
    for (int i = 0; i < 3000; ++i) {
        // A demonstration game is paid and the next one started in the same pass.
        const int leftBefore = g.ReelState[1];
        pass();
        // The left reel going from rest to spinning within one pass marks the start of a game.
        if (leftBefore == 1 && g.ReelState[1] == 0) ++games;
        if (g.ReelState[3] > 1) {
            EXPECT_EQ(g.ReelState[2], 1);
        }
    }
    EXPECT_GT(games, 50);
    pass("$");
    EXPECT_EQ(g.AutoDemo, 0);
}

// The setting keys say on the message row what they have set. The English fills the cells of
// the Japanese text, and the shorter reel weight message leaves the end of the longer one there.
TEST_F(MainLoopTest, SettingKeysSayWhatTheySet) {
    ProgramClock clock;
    ScreenServices screen{clock};
    g.host.screen = &screen;
    g.host.language = TextLanguage::english;
    // Two presses from 48 show both the highest value, 49, and the return to 0.
    g.ReelWeight = 48;
    const struct {
        const char* key;
        std::string says;
    } cases[] = {
        {"$", "Auto demo switch         ON"},
        {"$", "Auto demo switch         OFF"},
        {"!", "Reel weight     49       OFF"},
        {"!", "Reel weight     0        OFF"},
    };
    // The cases build on each other: each key changes the same machine and writes over what the
    // previous one left on the row.
    for (const auto& c : cases) {
        pass(c.key);
        EXPECT_EQ(testing::rowText(screen.text(), 1), c.says) << "key " << c.key;
    }
}

TEST_F(MainLoopTest, DemonstrationStopsTheRightReelFromPositionNineteen) {
    g.AutoDemo = 1;
    g.Medals = 30000;
    int rightStops = 0;
    for (int i = 0; i < 5000; ++i) {
        const bool spinning = g.ReelState[3] == 0;
        const int position = g.ReelPos[3];
        pass();
        if (spinning && g.ReelState[3] != 0) {
            // The position was read before the pass, so the step is worked out here: 18 % 21 + 1
            // is 19, and 21 would give 1.
            EXPECT_EQ(position % 21 + 1, 19) << "the reel stepped onto 19 in this pass";
            EXPECT_EQ(g.ReelPos[3], 19);
            ++rightStops;
        }
    }
    // Without this count the test would also pass if the right reel never stopped.
    EXPECT_GT(rightStops, 100);
}

}  // namespace
}  // namespace velmo
