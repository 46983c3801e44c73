// The keys and game-controller buttons the player binds in the config file, over the defaults:
// each binding adds keys to one of the game's keys or one of the window's actions, and a key
// bound there is taken from whatever it did before.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "realtime/player_actions.h"

namespace velmo {

class KeyBindings final : public ActionKeys {
public:
    // The window's default keys: F1 help, F2 English or Japanese, F7 and F8 volume, F10 sound, F11
    // fullscreen, F12 screenshot, P and Pause pause; the game's keys are the characters typed,
    // always. The game controller's: A the lever, X Y B the left, centre and right stops, Back quit
    // (asked again before it acts), Start the demonstration, the left shoulder the reel weight.
    KeyBindings();

    // "key.NAME = KEYS": KEYS is a comma-separated list of SDL key names ("Space", "Z",
    // "Keypad 5"). Gives an error message, or "" when bound.
    [[nodiscard]] std::string bindKeys(std::string_view action, std::string_view keys);
    // "pad.NAME = BUTTONS": SDL's game-controller button names ("a", "x", "back", "start").
    [[nodiscard]] std::string bindButtons(std::string_view action, std::string_view buttons);

    BoundAction forKey(SDL_Keycode key) const;
    BoundAction forButton(SDL_GameControllerButton button) const;

    // The names of the keys and buttons that do `action`, for the help.
    std::string keyNames(const BoundAction& action) const override;
    std::string buttonNames(const BoundAction& action) const override;

private:
    std::map<SDL_Keycode, BoundAction> keys_;
    std::map<SDL_GameControllerButton, BoundAction> buttons_;
};

}  // namespace velmo
