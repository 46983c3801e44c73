// What the window's key events mean: the characters typed become the game's keys whatever the
// keyboard layout; Enter, Backspace and the keypad's digits are added from the key itself; the
// window's own keys are on function keys, which the game never reads.
#pragma once

#include <SDL.h>

#include <string>

#include "realtime/typed_keys.h"

namespace velmo {

enum class WindowKey { none, fullscreen, screenshot, mute };

struct KeyDown {
    WindowKey windowKey = WindowKey::none;
    // A game key the typed text does not bring: Enter, Backspace, a keypad digit without Num Lock.
    std::string gameKey;
    // Shift, Control, Alt and the like alone.
    bool modifier = false;
};

KeyDown readKeyDown(const SDL_Keysym& key);

}  // namespace velmo
