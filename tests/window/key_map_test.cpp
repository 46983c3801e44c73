// Key events: the window's function keys, the keys the typed text does not bring, and typed text
// turned into the game's one-character keys.
#include "window/key_map.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace velmo {
namespace {

TEST(KeyMap, KeyDownsMeanTheirKeys) {
    struct Case {
        SDL_Scancode code;
        Uint16 mod;
        WindowKey windowKey;
        std::string gameKey;
        bool modifier;
    };
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, WindowKey::fullscreen, "", false},
        {SDL_SCANCODE_RETURN, KMOD_LALT, WindowKey::fullscreen, "", false},
        {SDL_SCANCODE_F12, KMOD_NONE, WindowKey::screenshot, "", false},
        {SDL_SCANCODE_F10, KMOD_NONE, WindowKey::mute, "", false},
        {SDL_SCANCODE_RETURN, KMOD_NONE, WindowKey::none, kEnterKey, false},
        {SDL_SCANCODE_KP_ENTER, KMOD_NUM, WindowKey::none, kEnterKey, false},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, WindowKey::none, kBackspaceKey, false},
        // Without Num Lock the keypad types nothing, so its digit comes from the key.
        {SDL_SCANCODE_KP_0, KMOD_NONE, WindowKey::none, "0", false},
        {SDL_SCANCODE_KP_3, KMOD_NONE, WindowKey::none, "3", false},
        {SDL_SCANCODE_KP_3, KMOD_NUM, WindowKey::none, "", false},
        // Characters come from the typed text, whatever key types them.
        {SDL_SCANCODE_1, KMOD_NONE, WindowKey::none, "", false},
        {SDL_SCANCODE_SLASH, KMOD_NONE, WindowKey::none, "", false},
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, WindowKey::none, "", true},
    };
    for (const Case& c : cases) {
        SDL_Keysym key{};
        key.scancode = c.code;
        key.sym = SDL_GetKeyFromScancode(c.code);
        key.mod = c.mod;
        const KeyDown down = readKeyDown(key);
        EXPECT_EQ(down.windowKey, c.windowKey) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(down.gameKey, c.gameKey) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(down.modifier, c.modifier) << SDL_GetScancodeName(c.code);
    }
}

TEST(KeyMap, TypedTextGivesOneKeyPerCharacter) {
    struct Case {
        const char* utf8;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"!", {"!"}},
        {"$/0", {"$", "/", "0"}},
        {"\xEF\xBC\x93", {"\x82\x52"}},  // a full-width 3, as the console would type it
        {"\x7F", {}},
        {"\xF0\x9F\x8E\xB0", {}},  // a slot machine emoji: no such character on the machine
    };
    for (const Case& c : cases) EXPECT_EQ(typedKeys(c.utf8), c.keys) << c.utf8;
}

}  // namespace
}  // namespace velmo
