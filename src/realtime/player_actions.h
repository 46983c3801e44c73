// What the player can ask of the window or the page around the game, besides the game's own keys:
// the actions the keys and buttons are bound to, their names in the config file and what the
// help says of them, and the names of the keys and buttons that do each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

enum class WindowAction {
    none,
    fullscreen,
    screenshot,
    sound,
    help,
    pause,
    volumeDown,
    volumeUp,
    language
};

// What a key or button does: a window action, or a game key as the game reads it ("0", "/").
struct BoundAction {
    WindowAction window = WindowAction::none;
    std::string gameKey;

    bool empty() const { return window == WindowAction::none && gameKey.empty(); }
    bool operator==(const BoundAction&) const = default;
};

// The two kinds of binding, for the tables of keys: a key typed into the game ("/", "1"...) and an
// action of the window's own.
namespace bound {
inline BoundAction game(std::string_view key) {
    return BoundAction{WindowAction::none, std::string(key)};
}
inline BoundAction window(WindowAction action) {
    return BoundAction{action, ""};
}
}  // namespace bound

// The actions by their names in the config file ("lever", "stop_left", "pause"...).
struct ActionName {
    std::string_view name;
    BoundAction action;
    // What the help shows.
    std::string_view description;
};
const std::vector<ActionName>& bindableActions();

// The names of the keys and game-controller buttons that do an action, as the help shows them
// ("P Pause", "a"); "" for none.
class ActionKeys {
public:
    virtual ~ActionKeys() = default;
    virtual std::string keyNames(const BoundAction& action) const = 0;
    virtual std::string buttonNames(const BoundAction& action) const = 0;
};

// The default keys and buttons, by the names SDL gives them: F1 help, F7 and F8 volume, F10
// sound, F11 fullscreen, F12 screenshot, P and Pause pause; A the lever, X Y B the left, centre
// and right stops, Back quit, Start the demonstration, the left shoulder the reel weight. The
// window binds these unless its config file says otherwise; the page has them always.
class DefaultActionKeys final : public ActionKeys {
public:
    std::string keyNames(const BoundAction& action) const override;
    std::string buttonNames(const BoundAction& action) const override;
};

}  // namespace velmo
