// Key and button bindings: the defaults, and the config file's lists of names.
#include "window/key_bindings.h"

#include <algorithm>
#include <sstream>

namespace velmo {
namespace {

using bound::game;
using bound::window;

// The match is exact, case included, and null means no such name. The pointer leads into the list
// from bindableActions(), so that list must outlive this call.
const BoundAction* actionNamed(std::string_view name) {
    for (const ActionName& entry : bindableActions()) {
        if (entry.name == name) return &entry.action;
    }
    return nullptr;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank text has to leave here, since substr would throw on npos; past this point the search
    // for the last character cannot fail.
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Splits before trimming, so " Z , Space" gives "Z" and "Space". Empty text gives no items and a
// trailing comma adds none, but "a,,b" keeps an empty item in the middle, which the callers then
// look up like any other name.
std::vector<std::string> commaList(std::string_view text) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in{std::string(text)};
    while (std::getline(in, item, ',')) items.push_back(trimmed(item));
    return items;
}

// Scans the whole map for entries equal to the action, so names come out in the order of their
// codes, not the order of binding; with nothing bound the result is empty.
template <typename Code>
std::string namesOf(const std::map<Code, BoundAction>& bound, const BoundAction& action,
                    const char* (*name)(Code)) {
    std::string out;
    for (const auto& [code, what] : bound) {
        if (what != action) continue;
        out += (out.empty() ? "" : " ") + std::string(name(code));
    }
    return out;
}

// SDL may reuse the returned text at its next call, so namesOf copies each name into a string at
// once.
const char* keyName(SDL_Keycode key) {
    return SDL_GetKeyName(key);
}
const char* buttonName(SDL_GameControllerButton button) {
    return SDL_GameControllerGetStringForButton(button);
}

}  // namespace

KeyBindings::KeyBindings() {
    keys_[SDLK_F1] = window(WindowAction::help);
    keys_[SDLK_F2] = window(WindowAction::language);
    keys_[SDLK_F7] = window(WindowAction::volumeDown);
    keys_[SDLK_F8] = window(WindowAction::volumeUp);
    keys_[SDLK_F10] = window(WindowAction::sound);
    keys_[SDLK_F11] = window(WindowAction::fullscreen);
    keys_[SDLK_F12] = window(WindowAction::screenshot);
    keys_[SDLK_p] = window(WindowAction::pause);
    keys_[SDLK_PAUSE] = window(WindowAction::pause);
    buttons_[SDL_CONTROLLER_BUTTON_A] = game("0");
    buttons_[SDL_CONTROLLER_BUTTON_X] = game("1");
    buttons_[SDL_CONTROLLER_BUTTON_Y] = game("2");
    buttons_[SDL_CONTROLLER_BUTTON_B] = game("3");
    buttons_[SDL_CONTROLLER_BUTTON_BACK] = game("/");
    buttons_[SDL_CONTROLLER_BUTTON_START] = game("$");
    buttons_[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] = game("!");
}

// Works in two passes: every name is resolved before keys_ is touched, so one unknown name in the
// list returns its error and leaves all bindings as they were.
std::string KeyBindings::bindKeys(std::string_view action, std::string_view keys) {
    const BoundAction* what = actionNamed(action);
    if (!what) return "no key called '" + std::string(action) + "' to bind";
    std::vector<SDL_Keycode> codes;
    for (const std::string& name : commaList(keys)) {
        const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
        if (code == SDLK_UNKNOWN) return "'" + name + "' is not a key SDL knows";
        codes.push_back(code);
    }
    if (codes.empty()) return "no keys given";
    // Assignment takes a key from its earlier action, while other keys of the new action stay:
    // giving help a second key leaves F1 bound to it too.
    for (SDL_Keycode code : codes) keys_[code] = *what;
    return "";
}

std::string KeyBindings::bindButtons(std::string_view action, std::string_view buttons) {
    const BoundAction* what = actionNamed(action);
    if (!what) return "no key called '" + std::string(action) + "' to bind";
    std::vector<SDL_GameControllerButton> codes;
    for (const std::string& name : commaList(buttons)) {
        const SDL_GameControllerButton code = SDL_GameControllerGetButtonFromString(name.c_str());
        // Turning invalid codes away here also keeps them out of buttons_, whose codes buttonNames
        // later turns into text.
        if (code == SDL_CONTROLLER_BUTTON_INVALID) {
            return "'" + name + "' is not a controller button (a b x y back start ...)";
        }
        codes.push_back(code);
    }
    if (codes.empty()) return "no buttons given";
    for (SDL_GameControllerButton code : codes) buttons_[code] = *what;
    return "";
}

// Uses find because operator[] would insert an entry for each unbound key pressed; an unbound key
// gives a default BoundAction.
BoundAction KeyBindings::forKey(SDL_Keycode key) const {
    const auto found = keys_.find(key);
    return found == keys_.end() ? BoundAction{} : found->second;
}

BoundAction KeyBindings::forButton(SDL_GameControllerButton button) const {
    const auto found = buttons_.find(button);
    return found == buttons_.end() ? BoundAction{} : found->second;
}

std::string KeyBindings::keyNames(const BoundAction& action) const {
    return namesOf(keys_, action, keyName);
}

std::string KeyBindings::buttonNames(const BoundAction& action) const {
    return namesOf(buttons_, action, buttonName);
}

}  // namespace velmo
