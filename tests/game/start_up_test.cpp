// Start-up: the menu answer rules, both seedings from the clock and the first values.
#include "game/start_up.h"

#include <gtest/gtest.h>

#include "platform/day_clock.h"
#include "platform/file_services.h"
#include "platform/keyboard.h"
#include "platform/screen_services.h"
#include "platform/shift_jis.h"
#include "platform/text_format.h"
#include "support/screen_rows.h"
#include "support/state_difference.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using velmo::testing::rowText;

// The result 0 means refused. Halves go to the even number: 2.5 gives 2, while 3.5 gives 4, which
// is no machine type, and 0.5 gives 0. Text after a leading number is ignored, so "3abc" is 3, and
// numbers far too large are refused like any other wrong answer.
TEST(MachineTypeFromAnswer, RoundsHalfToEvenAndRefusesTheRest) {
    const std::pair<const char*, int> cases[] = {
        {"1", 1},    {"2", 2},   {"3", 3},     {"2.6", 3},  {"2.5", 2},   {"3.5", 0},
        {"0.6", 1},  {"0", 0},   {"4", 0},     {"-1", 0},   {"abc", 0},   {" 3", 3},
        {"3abc", 3}, {"1e0", 1}, {"99999", 0}, {"1e99", 0}, {"-1e99", 0}, {"0.5", 0},
    };
    for (auto [answer, type] : cases) EXPECT_EQ(machineTypeFromAnswer(answer), type) << answer;
}

// Runs start-up with its menu on a virtual clock and a temporary folder. The folder, clock, screen
// and keyboard last for the whole test, while each call to startAt makes its own machine, day
// clock and file services.
class StartUpTest : public ::testing::Test {
protected:
    // Start-up with the clock at `start` and the typed lines given: the state it leaves.
    GameState startAt(TimeOfDay start, std::vector<std::string> lines) {
        // Each time the keyboard runs dry, the handler types one more line and Enter. With no
        // lines left it returns false, and the menu gets no answer. The lambda is mutable because
        // it uses up its own copy of the lines.
        keys_.setStarvedHandler([this, lines]() mutable {
            if (lines.empty()) return false;
            for (char c : lines.front()) keys_.push(std::string(1, c));
            keys_.push(kEnterKey);
            lines.erase(lines.begin());
            return true;
        });
        day_ = std::make_unique<VirtualDayClock>(start, clock_);
        files_ = std::make_unique<FileServices>(folder_.path());
        Machine g;
        g.host.screen = &screen_;
        g.host.keyboard = &keys_;
        g.host.files = files_.get();
        g.host.dayClock = day_.get();
        g.host.clock = &clock_;
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(startUp(g), StartUpResult::ready);
        // Only the state part of the machine is returned, so the result holds no pointers to the
        // services.
        return g;
    }

    // Declared first and so destroyed last, after the services that work in it. The clock likewise
    // has to come before the screen, which is built on it.
    testing::TempFolder folder_{"startup"};
    ProgramClock clock_;
    ScreenServices screen_{clock_};
    KeyboardBuffer keys_;
    std::unique_ptr<VirtualDayClock> day_;
    std::unique_ptr<FileServices> files_;
};

// The generator as both seedings leave it: mmss first, the setting drawn, then seconds mod 1000.
RandomGenerator expectedGenerator(double mmss, int machineType, double secondsMod1000) {
    RandomGenerator rng;
    rng.reseed(mmss);
    // Type 2 draws its streak chance as well as its setting; the other types draw the setting
    // alone.
    const int draws = machineType == 2 ? 2 : 1;
    for (int i = 0; i < draws; ++i) rng.random();
    rng.reseed(secondsMod1000);
    return rng;
}

TEST_F(StartUpTest, SeedsFromMinutesAndSecondsThenFromSecondsSinceMidnight) {
    // 13:25:47.30: mmss 2547; 48347 seconds since midnight, mod 1000 is 347.
    const GameState g = startAt({13, 25, 47, 30}, {"2"});
    EXPECT_EQ(g.MachineType, 2);
    EXPECT_EQ(g.Random.state(), expectedGenerator(2547, 2, 347).state());
    // Both values come from one sequence, so the order counts: the setting is the first number
    // after the seeding, the streak chance the second.
    RandomGenerator settingDraw;
    settingDraw.reseed(2547);
    EXPECT_EQ(g.Setting, settingDraw.draw(4) + 1);
    EXPECT_EQ(g.StreakChance, settingDraw.draw(100) + 1);
}

TEST_F(StartUpTest, StartUpIsQuickEnoughThatTheSecondSeedStaysInTheSameTenthOfASecond) {
    // At 12:00:00.40 the second seeding reads 43200 (mod 1000: 200) only if less than 0.1 s of
    // program time has passed since the program started.
    const GameState g = startAt({12, 0, 0, 40}, {"3"});
    // At twelve exactly the minutes and seconds are both zero, so the first seed is 0.
    EXPECT_EQ(g.Random.state(), expectedGenerator(0, 3, 200).state());
}

TEST_F(StartUpTest, GivesTheFirstValuesAndAHundredMedalsOnAFirstRun) {
    // The empty line and the 7 are not accepted, so the menu asks three times before it gets type
    // 1.
    const GameState g = startAt({9, 0, 0, 0}, {"", "7", "1"});
    EXPECT_EQ(g.MachineType, 1);
    EXPECT_GE(g.Setting, 1);
    EXPECT_LE(g.Setting, 3);
    // Type 1 has no streak draw, so the value stays 0.
    EXPECT_EQ(g.StreakChance, 0);
    EXPECT_EQ(g.Medals, 100);
    EXPECT_EQ(g.ReelWeight, 6);
    EXPECT_EQ(g.PayoutBalance, 256);
    EXPECT_EQ(g.PayoutDone, 1);
    for (int r = 1; r <= 3; ++r) {
        // Position 21 with state 2 is one step short of rest at stop 1, the step that the main
        // loop's first pass makes.
        EXPECT_EQ(g.ReelPos[r], 21);
        EXPECT_EQ(g.ReelState[r], 2);
    }
    EXPECT_EQ(g.CoinCol, 52);
    // The record file is there after start-up alone, before any game is played.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "VELMO1.DAT"));
}

TEST_F(StartUpTest, AnEmptyAnswerRepeatsThePromptAndAWrongOneTheWholeMenu) {
    const std::string prompt = shiftJisFromUtf8("どれにしますか? ");
    std::vector<std::vector<std::string>> screens;  // rows 1, 6, 7, 8 each time a line is asked for
    std::vector<std::string> lines = {"", "5", "3"};
    keys_.setStarvedHandler([&] {
        if (lines.empty()) return false;
        const TextScreen& text = screen_.text();
        // The rows are read before the answer is typed, so each entry shows the screen as it stood
        // when that line was asked for.
        screens.push_back({rowText(text, 1), rowText(text, 6), rowText(text, 7), rowText(text, 8)});
        for (char c : lines.front()) keys_.push(std::string(1, c));
        keys_.push(kEnterKey);
        lines.erase(lines.begin());
        return true;
    });
    VirtualDayClock day({9, 0, 0, 0}, clock_);
    FileServices files(folder_.path());
    Machine g;
    // The host is filled by position, so a change in the order of its members would put these
    // services in the wrong places.
    g.host = Host{&screen_, nullptr, &keys_, &files, &day, &clock_, nullptr};
    ASSERT_EQ(startUp(g), StartUpResult::ready);
    // Has to stop the test on failure, since the three entries are indexed below.
    ASSERT_EQ(screens.size(), 3u);
    const std::string title = shiftJisFromUtf8("●台の設定を決定します。次の中から選んでください。");
    // The rows read back from the screen have no trailing spaces, so the space that ends the
    // prompt is cut off here too.
    const std::string trimmedPrompt = prompt.substr(0, prompt.size() - 1);
    EXPECT_EQ(screens[0], (std::vector<std::string>{title, trimmedPrompt, "", ""}));
    // After the empty line the second prompt stands on row 7, below the first, and the title has
    // not been printed again.
    EXPECT_EQ(screens[1], (std::vector<std::string>{title, trimmedPrompt, trimmedPrompt, ""}));
    EXPECT_EQ(screens[2], (std::vector<std::string>{title, trimmedPrompt, "", ""}))
        << "a wrong answer clears the screen and prints the menu again";
    EXPECT_EQ(g.MachineType, 3);
}

// The menu's way and the given answer's way are one start-up: switched on at a whole second,
// the hundredths start-up takes move neither seed, so both make the same machine.
TEST_F(StartUpTest, AGivenAnswerMakesTheMachineTheMenuMakes) {
    for (int type = 1; type <= 3; ++type) {
        const TimeOfDay at{17, 42, 9, 0};
        const GameState menu = startAt(at, {std::to_string(type)});
        // No setting is given, so it has to be drawn from the generator just as in the menu's way.
        // For this time the seeds are 4209 (minutes and seconds) and 729 (63729 seconds since
        // midnight, mod 1000).
        PowerOn power;
        power.machineType = type;
        power.switchedOn = at;
        const GameState given = poweredOnMachine(Host{}, power);
        EXPECT_TRUE(testing::sameState(given, menu)) << type;
    }
}

// In these records the first number is the medals, the third the big bonuses, the eighth the reel
// weight and the thirteenth the demonstration switch. Medals are adjusted on the way in: 0 becomes
// 100, and 31000 is held to 30000. The other three are taken over as they are.
TEST(PowerOnWithoutFiles, TakesTheRecordGivenAsVelcoinWouldHoldIt) {
    struct Case {
        const char* name;
        RecordNumbers record;
        int medals, reelWeight, autoDemo, bigBonuses;
    };
    const Case cases[] = {
        {"first installation", kFirstRecord, 100, 6, 0, 0},
        {"no medals left: 100 again", {0, 0, 4, 0, 0, 0, 0, 12, 0, 0, 0, 0, 1}, 100, 12, 1, 4},
        {"medals kept", {15000, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 1}, 15000, 6, 1, 0},
        {"above the counter's 30000",
         {31000, 0, 0, 0, 0, 0, 0, 49, 0, 0, 0, 0, 0},
         30000,
         49,
         0,
         0},
    };
    for (const Case& c : cases) {
        PowerOn power;
        power.machineType = 3;
        power.switchedOn = TimeOfDay{8, 0, 0, 0};
        power.record = c.record;
        const GameState g = poweredOnMachine(Host{}, power);
        EXPECT_EQ(g.Medals, c.medals) << c.name;
        EXPECT_EQ(g.ReelWeight, c.reelWeight) << c.name;
        EXPECT_EQ(g.AutoDemo, c.autoDemo) << c.name;
        EXPECT_EQ(g.BigBonusCount, c.bigBonuses) << c.name;
        EXPECT_EQ(g.GamesSinceBonus, 0) << c.name;
    }
}

TEST(PowerOnWithoutFiles, TheMenuWithoutAScreenGetsNoAnswer) {
    Machine g;
    EXPECT_EQ(startUp(g), StartUpResult::noAnswer);
    // Without a menu there is nobody to ask, so a PowerOn left at its defaults is refused with an
    // exception.
    EXPECT_THROW(poweredOnMachine(Host{}, PowerOn{}), std::invalid_argument);
}

// The menu needs both: a screen to ask on and a keyboard to answer from. With only one it asks
// nothing (and touches neither).
TEST(PowerOnWithoutFiles, TheMenuWithHalfAFrontEndGetsNoAnswer) {
    ProgramClock clock;
    ScreenServices screen{clock};
    KeyboardBuffer keys;
    // A complete valid answer is waiting, so the keyboard-only half would start up if a keyboard
    // alone were enough.
    keys.push("3");
    keys.push(kEnterKey);
    const std::pair<ScreenServices*, KeyboardBuffer*> halves[] = {{&screen, nullptr},
                                                                  {nullptr, &keys}};
    for (auto [shown, typed] : halves) {
        Machine g;
        g.host.screen = shown;
        g.host.keyboard = typed;
        EXPECT_EQ(startUp(g), StartUpResult::noAnswer) << (shown ? "screen only" : "keys only");
    }
}

}  // namespace
}  // namespace velmo
