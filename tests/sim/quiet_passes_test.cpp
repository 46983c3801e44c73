// Playing the quiet passes at once plays the same games as playing them one by one: the same
// trace line for line, and the same machine at every pass limit; for the demonstration and for
// a player at the keys, whose waits for the next key are played at once too.
#include "game/quiet_passes.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "core/game_events.h"
#include "game/main_loop.h"
#include "platform/keyboard.h"
#include "platform/program_clock.h"
#include "platform/screen_services.h"
#include "sim/machine_setup.h"
#include "sim/player.h"
#include "sim/simulated_machine.h"
#include "support/state_difference.h"

namespace velmo::sim {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Day {
    std::vector<std::string> trace;
    GameState end;
};

Day playDay(const MachineStart& start, long long games, bool skip, Player player) {
    std::ostringstream trace;
    DayPlan plan{games, true, &trace, player};
    plan.skipQuietPasses = skip;
    SimulatedMachine machine(start, plan, 0x5EED0000 + static_cast<std::uint64_t>(games));
    machine.play();
    EXPECT_FALSE(machine.stats().breach.has_value());
    return {linesOf(trace.str()), machine.state()};
}

void expectSameMachine(const GameState& a, const GameState& b, const std::string& where) {
    EXPECT_TRUE(testing::sameState(a, b)) << where;
}

class QuietPassesTest : public ::testing::TestWithParam<MachineStart> {};

void expectSameDay(const MachineStart& start, long long games, Player player) {
    const Day passByPass = playDay(start, games, false, player);
    // The plain code, then the widest vectors where the processor has them.
    for (bool widest : {false, true}) {
        if (widest && !useWidestQuietPassVectors(true)) break;
        useWidestQuietPassVectors(widest);
        const Day skipping = playDay(start, games, true, player);
        ASSERT_EQ(skipping.trace.size(), passByPass.trace.size());
        for (std::size_t i = 0; i < passByPass.trace.size(); ++i)
            ASSERT_EQ(skipping.trace[i], passByPass.trace[i])
                << "line " << i << ", widest " << widest;
        expectSameMachine(skipping.end, passByPass.end, widest ? "widest" : "plain");
    }
    useWidestQuietPassVectors(true);
}

// Long enough for many runs past a block of 16 passes, which one run in 35 of the left reel's
// waits reaches, and for stop controls that leave their reel spinning.
TEST_P(QuietPassesTest, SkippingPlaysTheDayOfEveryPass) {
    expectSameDay(GetParam(), 20000, Player::demo);
}

TEST_P(QuietPassesTest, SkippingPlaysTheManualPlayersDayOfEveryPass) {
    expectSameDay(GetParam(), 5000, Player::manual);
}

// The players who aim wait a known number of passes too, which the loop may play at once.
TEST_P(QuietPassesTest, SkippingPlaysTheAimingPlayersDaysOfEveryPass) {
    expectSameDay(GetParam(), 3000, Player::skilled);
    expectSameDay(GetParam(), 3000, Player::perfect);
}

INSTANTIATE_TEST_SUITE_P(Cells, QuietPassesTest,
                         ::testing::Values(MachineStart{1, 1, 0}, MachineStart{1, 6, 86399},
                                           MachineStart{2, 2, 43200}, MachineStart{2, 5, 35999},
                                           MachineStart{3, 1, 3599}, MachineStart{3, 4, 61234},
                                           MachineStart{3, 6, 12345}),
                         [](const auto& test) {
                             return "type" + std::to_string(test.param.machineType) + "_setting" +
                                    std::to_string(test.param.setting) + "_at" +
                                    std::to_string(test.param.secondsSinceMidnight);
                         });

// A player at the keys, as the simulator's: keys put in at each key read, waits told on request.
class PlayerAtTheKeys : public GameEvents {
public:
    explicit PlayerAtTheKeys(Machine& g) : g_(g), player_(0xC0FFEE) {
        g.AutoDemo = 0;
        g.host.keyboard = &keys_;
        g.host.events = this;
    }
    void keyReadDue(long long /*pass*/) override {
        const char key = player_.keyAt(g_);
        if (key != 0) keys_.push(std::string(1, key));
    }
    long long keylessReads(const GameState& g, long long most) override {
        return player_.skipKeylessReads(g, most);
    }

private:
    GameState& g_;
    ManualPlayer player_;
    KeyboardBuffer keys_;
};

// A pass limit can fall inside a run, or inside a player's wait for a key: the loop stops where
// the passes one by one stop, and the loop after it goes on from there (the player's count of
// the wait included).
void expectSameMachineAtEveryPassLimit(const MachineStart& start, long long most, Player player) {
    for (long long limit = 1; limit <= most; ++limit) {
        Machine skipping;
        Machine passByPass;
        setUpMachine(skipping, start);
        setUpMachine(passByPass, start);
        std::optional<PlayerAtTheKeys> skippingPlayer;
        std::optional<PlayerAtTheKeys> passByPassPlayer;
        if (player == Player::manual) {
            skippingPlayer.emplace(skipping);
            passByPassPlayer.emplace(passByPass);
        }
        LoopLimits limits;
        limits.maxPasses = limit;
        for (int stretch = 0; stretch < 2; ++stretch)
            ASSERT_EQ(runMainLoop(skipping, limits), ProgramEnd::passLimit);
        limits.skipQuietPasses = false;
        for (int stretch = 0; stretch < 2; ++stretch)
            ASSERT_EQ(runMainLoop(passByPass, limits), ProgramEnd::passLimit);
        expectSameMachine(skipping, passByPass, "after twice " + std::to_string(limit) + " passes");
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(QuietPassesLimitTest, EveryPassLimitStopsTheSameMachine) {
    expectSameMachineAtEveryPassLimit({3, 4, 500}, 400, Player::demo);
}

TEST(QuietPassesLimitTest, EveryPassLimitStopsTheSamePlayersMachine) {
    expectSameMachineAtEveryPassLimit({2, 3, 900}, 300, Player::manual);
}

// The loop without a pass limit plays the demonstration's games inside the run code, payout and
// lever included: the medals run out in the same pass, leaving the same machine, as when every
// pass is played one by one.
TEST(QuietPassesLimitTest, TheMedalsRunOutWhereThePassesOneByOneRunThemOut) {
    struct Case {
        MachineStart start;
        int medals;
    };
    const Case cases[] = {{{3, 1, 500}, 3}, {{3, 1, 7200}, 30}, {{1, 2, 900}, 60}};
    for (const Case& c : cases) {
        Machine skipping;
        Machine passByPass;
        setUpMachine(skipping, c.start);
        setUpMachine(passByPass, c.start);
        skipping.Medals = passByPass.Medals = static_cast<int16>(c.medals);
        LoopLimits limits;
        ASSERT_EQ(runMainLoop(skipping, limits), ProgramEnd::coinOut) << c.medals;
        limits.skipQuietPasses = false;
        ASSERT_EQ(runMainLoop(passByPass, limits), ProgramEnd::coinOut) << c.medals;
        expectSameMachine(skipping, passByPass, "out of medals from " + std::to_string(c.medals));
    }
}

// A front end that says no key will ever come.
class NoKeysEver : public GameEvents {
public:
    long long keylessReads(const GameState&, long long most) override { return most; }
};

// The passes before a key are played at once only where nothing but the key could act: the
// demonstration off, no reel sliding to rest, no payout due, the left reel at rest beside a
// resting centre one (the look for a pair of 1s reads it), and nothing shown.
TEST(QuietPassesLimitTest, KeylessPassesOnlyWhereNothingElseActs) {
    struct Case {
        int left, centre, right, payoutDone, autoDemo;
        bool screen;
        bool skipped;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, false, true},  {1, 0, 0, 0, 0, false, true},  {1, 1, 0, 0, 0, false, true},
        {1, 1, 1, 1, 0, false, true},  {1, 1, 1, 0, 0, false, false}, {2, 0, 0, 0, 0, false, false},
        {1, 1, 3, 0, 0, false, false}, {0, 1, 0, 0, 0, false, false}, {0, 0, 0, 0, 1, false, false},
        {0, 0, 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        Machine g;
        setUpMachine(g, {3, 4, 500});
        NoKeysEver frontEnd;
        ProgramClock clock;
        ScreenServices screen{clock};
        g.host.events = &frontEnd;
        if (c.screen) g.host.screen = &screen;
        g.ReelState = {0, static_cast<int16>(c.left), static_cast<int16>(c.centre),
                       static_cast<int16>(c.right)};
        g.PayoutDone = static_cast<int16>(c.payoutDone);
        g.AutoDemo = static_cast<int16>(c.autoDemo);
        const GameState before = g;
        const long long skipped = skipKeylessPasses(g, 50);
        EXPECT_EQ(skipped, c.skipped ? 50 : 0) << c.left << c.centre << c.right;
        if (!c.skipped) expectSameMachine(g, before, "nothing played");
    }
}

// A run starts while the right reel spins: all three spinning, the left sliding to rest or at
// rest with the centre spinning, or both at rest or the centre sliding to rest. Where the right
// reel slides to rest or rests to be paid, and in states no game reaches, nothing is skipped.
TEST(QuietPassesLimitTest, ARunStartsOnlyWhileTheRightReelSpins) {
    struct Case {
        int left, centre, right;
        bool runMayStart;
    };
    const Case cases[] = {
        {0, 0, 0, true},  {1, 0, 0, true},  {4, 0, 0, true},  {1, 1, 0, true},  {1, 3, 0, true},
        {1, 1, 2, false}, {1, 1, 1, false}, {0, 1, 0, false}, {3, 2, 0, false}, {6, 0, 0, false},
    };
    for (const Case& c : cases) {
        Machine g;
        setUpMachine(g, {3, 4, 500});
        g.ReelState = {0, static_cast<int16>(c.left), static_cast<int16>(c.centre),
                       static_cast<int16>(c.right)};
        g.ReelPos = {0, 5, 5, 5};  // the right reel far from stop 19
        const long long skipped = skipQuietPasses(g, 1000);
        EXPECT_EQ(skipped > 0, c.runMayStart) << c.left << c.centre << c.right;
    }
}

// A reel sliding to rest steps in every pass until it rests and the chance is heard from the
// pass it comes to rest in: after the run the reel rests where its slide ends.
TEST(QuietPassesLimitTest, ASlidingReelEndsItsSlideInTheRun) {
    for (int slide = 1; slide <= 5; ++slide) {
        Machine skipping;
        setUpMachine(skipping, {3, 4, 500});
        skipping.ReelState = {0, static_cast<int16>(slide), 0, 0};
        skipping.ReelPos = {0, 20, 5, 5};
        Machine passByPass = skipping;
        const long long skipped = skipQuietPasses(skipping, 1000);
        ASSERT_GT(skipped, 0) << "slide " << slide;  // a limit of 0 would mean none
        LoopLimits limits;
        limits.maxPasses = skipped;
        limits.skipQuietPasses = false;
        runMainLoop(passByPass, limits);
        expectSameMachine(skipping, passByPass, "slide " + std::to_string(slide));
        EXPECT_EQ(skipping.ReelState[1], skipped >= slide - 1 ? 1 : slide - skipped);
    }
}

}  // namespace
}  // namespace velmo::sim
