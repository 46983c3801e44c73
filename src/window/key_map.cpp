// Reading key events.
#include "window/key_map.h"

#include "platform/keyboard.h"

namespace velmo {
namespace {

// Sorts a key press by scancode into a window key, a key for the game or neither, and marks
// modifiers separately. Characters typed as text are not handled here.
bool isModifier(SDL_Scancode code) {
    return (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) ||
           code == SDL_SCANCODE_CAPSLOCK || code == SDL_SCANCODE_NUMLOCKCLEAR ||
           code == SDL_SCANCODE_SCROLLLOCK || code == SDL_SCANCODE_MODE;
}

// With Num Lock on, the keypad types its digits as text; without it the digit comes from here.
std::string keypadDigit(SDL_Scancode code) {
    if (code == SDL_SCANCODE_KP_0) return "0";
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        // The scancodes of keypad 1 to 9 follow one another with 0 after the 9, hence its own test
        // above. Keypad 5 gives '1' + 4, which is '5'.
        return std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_KP_1)));
    }
    return "";
}

}  // namespace

KeyDown readKeyDown(const SDL_Keysym& key) {
    KeyDown down;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    // Tested before plain Enter, or Alt+Enter would reach the game as an Enter key.
    if (key.scancode == SDL_SCANCODE_F11 || (alt && enter)) {
        down.windowKey = WindowKey::fullscreen;
    } else if (key.scancode == SDL_SCANCODE_F12) {
        down.windowKey = WindowKey::screenshot;
    } else if (key.scancode == SDL_SCANCODE_F10) {
        down.windowKey = WindowKey::mute;
    } else if (enter) {
        down.gameKey = kEnterKey;
    } else if (key.scancode == SDL_SCANCODE_BACKSPACE) {
        down.gameKey = kBackspaceKey;
    } else if ((key.mod & KMOD_NUM) == 0) {
        // Skipped with Num Lock on, or the digit would arrive twice, here and as text.
        down.gameKey = keypadDigit(key.scancode);
    }
    down.modifier = isModifier(key.scancode);
    return down;
}

}  // namespace velmo
