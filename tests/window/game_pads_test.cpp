// Game controllers: SDL's virtual joystick plugged in and out, its buttons read through the
// bindings, and the quit asked again before it acts.
#include "window/game_pads.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmo {
namespace {

// Drives GamePads with a virtual SDL controller and checks the presses that come out. The fixture
// starts SDL for each pad test; press() changes the stick's state, and pump() drains SDL's queue
// through handle() and collects the results. The time is an argument of pump(), so gaps of many
// seconds cost no waiting. The last test needs no pad and asks KeyBindings directly.
constexpr Nanoseconds kSecond = 1'000'000'000;

class GamePadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The game controller flag also starts SDL's joystick and event subsystems, which the
        // virtual pad and the polling rely on.
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    // Runs after the test's body has ended, so its local GamePads is destroyed while SDL is still
    // up.
    void TearDown() override { SDL_Quit(); }

    // A virtual controller with every button: its device index.
    int plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // EXPECT, not ASSERT: a fatal check returns without a value, which this function cannot
        // do.
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }

    // Every event SDL has for the pads, as the window would read them.
    std::vector<PadPress> pump(GamePads& pads, Nanoseconds now) {
        SDL_GameControllerUpdate();
        std::vector<PadPress> presses;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (const auto press = pads.handle(event, now)) presses.push_back(*press);
        }
        return presses;
    }

    void press(SDL_Joystick* stick, SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, 1);
        // Setting a virtual button only stores its state; the update turns the change into an
        // event. Without it the release below would overwrite the press before SDL had seen it.
        SDL_JoystickUpdate();
        // The release becomes an event at the next pump(), which still has to return a single
        // press.
        SDL_JoystickSetVirtualButton(stick, button, 0);
    }
};

TEST_F(GamePadsTest, ButtonsGiveTheirKeysAndTheQuitAsksFirst) {
    KeyBindings bindings;
    GamePads pads(bindings);
    const int index = plugIn();
    ASSERT_GE(index, 0);
    // The pad was attached after GamePads was built, so this pump brings the event that announces
    // it. SDL finds a stick by instance ID only once it is opened, so the lookup below has to come
    // after.
    pump(pads, 0);
    ASSERT_EQ(pads.connected(), 1);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);

    struct Case {
        SDL_GameControllerButton button;
        std::string key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "0"},     {SDL_CONTROLLER_BUTTON_X, "1"},
        {SDL_CONTROLLER_BUTTON_Y, "2"},     {SDL_CONTROLLER_BUTTON_B, "3"},
        {SDL_CONTROLLER_BUTTON_START, "$"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "!"},
    };
    for (const Case& c : cases) {
        press(stick, c.button);
        const auto presses = pump(pads, kSecond);
        ASSERT_EQ(presses.size(), 1u) << c.key;
        EXPECT_EQ(presses[0].action.gameKey, c.key);
        EXPECT_FALSE(presses[0].quitAsked);
    }

    // Back once asks; again soon quits; again much later only asks.
    press(stick, SDL_CONTROLLER_BUTTON_BACK);
    auto presses = pump(pads, 10 * kSecond);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_TRUE(presses[0].quitAsked);
    EXPECT_TRUE(presses[0].action.empty());
    press(stick, SDL_CONTROLLER_BUTTON_BACK);
    presses = pump(pads, 11 * kSecond);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].action.gameKey, "/");
    // The press at 11 s came one second after the first and quit. This one at 20 s goes unchecked;
    // the next follows ten seconds later, too late to confirm it, and so asks again.
    press(stick, SDL_CONTROLLER_BUTTON_BACK);
    pump(pads, 20 * kSecond);
    press(stick, SDL_CONTROLLER_BUTTON_BACK);
    presses = pump(pads, 30 * kSecond);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_TRUE(presses[0].quitAsked) << "too late for the first press";

    SDL_JoystickDetachVirtual(index);
    // Detaching only queues the removal; the count drops once handle() has been given that event.
    pump(pads, 31 * kSecond);
    EXPECT_EQ(pads.connected(), 0);
}

TEST_F(GamePadsTest, RemappedButtonsFollowTheBindings) {
    KeyBindings bindings;
    ASSERT_EQ(bindings.bindButtons("lever", "rightshoulder"), "");
    // By default this button gives "0", so the new binding must replace a game key with a window
    // action.
    ASSERT_EQ(bindings.bindButtons("pause", "a"), "");
    GamePads pads(bindings);
    const int index = plugIn();
    pump(pads, 0);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    press(stick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    auto presses = pump(pads, 0);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].action.gameKey, "0");
    press(stick, SDL_CONTROLLER_BUTTON_A);
    presses = pump(pads, 0);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].action.window, WindowAction::pause);
    SDL_JoystickDetachVirtual(index);
}

TEST(KeyBindings, TheWindowsKeysAndTheirNamesForTheHelp) {
    KeyBindings bindings;
    EXPECT_EQ(bindings.forKey(SDLK_F1).window, WindowAction::help);
    EXPECT_EQ(bindings.forKey(SDLK_F11).window, WindowAction::fullscreen);
    EXPECT_TRUE(bindings.forKey(SDLK_0).empty()) << "game keys are typed characters";
    EXPECT_EQ(bindings.keyNames({WindowAction::pause, ""}), "P Pause");
    // Takes P, given in upper case but looked up as SDLK_p, from the pause, which keeps its other
    // key.
    ASSERT_EQ(bindings.bindKeys("lever", "P"), "");
    EXPECT_EQ(bindings.forKey(SDLK_p).gameKey, "0") << "a bound key leaves its old action";
    EXPECT_EQ(bindings.keyNames({WindowAction::pause, ""}), "Pause");
    EXPECT_EQ(bindings.buttonNames({WindowAction::none, "/"}), "back");
    EXPECT_NE(bindings.bindKeys("lever", ""), "");
}

}  // namespace
}  // namespace velmo
