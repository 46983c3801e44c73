// The player's actions and their default keys and buttons.
#include "realtime/player_actions.h"

#include <utility>

namespace velmo {
namespace {

using bound::game;
using bound::window;

// Each default with its names in the order the window's bindings list them (by SDL's codes).
using Named = std::pair<BoundAction, std::string_view>;
// Holds the list of bindable actions and the default keys and buttons, and answers by action which
// names are bound. DefaultActionKeys looks an action up in one of two tables, which are kept apart
// because a game action has a default button here but no default key name. The tables are built at
// the first call and live to the end of the program, so references to them stay valid.
const std::vector<Named>& defaultKeys() {
    static const std::vector<Named> keys = {
        {window(WindowAction::help), "F1"},        {window(WindowAction::volumeDown), "F7"},
        {window(WindowAction::volumeUp), "F8"},    {window(WindowAction::sound), "F10"},
        {window(WindowAction::fullscreen), "F11"}, {window(WindowAction::screenshot), "F12"},
        {window(WindowAction::pause), "P Pause"},
    };
    return keys;
}
const std::vector<Named>& defaultButtons() {
    static const std::vector<Named> buttons = {
        {game("0"), "a"},
        {game("1"), "x"},
        {game("2"), "y"},
        {game("3"), "b"},
        {game("/"), "back"},
        {game("$"), "start"},
        {game("!"), "leftshoulder"},
    };
    return buttons;
}

// Equality covers both the window action and the game key, so game("0") and game("1") stay
// distinct. An action not in the table gives "", as the language does for keys, and the help then
// leaves it out.
std::string namesIn(const std::vector<Named>& table, const BoundAction& action) {
    for (const auto& [bound, names] : table) {
        if (bound == action) return std::string(names);
    }
    return "";
}

}  // namespace

// The help lists the actions in this order, apart from the language, which it moves to the end. A
// new window action needs an entry here to appear there, and a key name as well. The names and
// descriptions are views of string literals, so they never dangle.
const std::vector<ActionName>& bindableActions() {
    static const std::vector<ActionName> actions = {
        {"lever", game("0"), "lever: bet three medals and start a game"},
        {"stop_left", game("1"), "stop the left reel"},
        {"stop_centre", game("2"), "stop the centre reel"},
        {"stop_right", game("3"), "stop the right reel"},
        {"quit", game("/"), "save and quit"},
        {"reel_weight", game("!"), "next reel weight (slower reels), 0 to 49"},
        {"demonstration", game("$"), "automatic demonstration on or off"},
        {"help", window(WindowAction::help), "help: next page, or away"},
        {"language", window(WindowAction::language), "English or Japanese"},
        {"pause", window(WindowAction::pause), "pause the game and music"},
        {"sound", window(WindowAction::sound), "sound off or on"},
        {"volume_down", window(WindowAction::volumeDown), "quieter"},
        {"volume_up", window(WindowAction::volumeUp), "louder"},
        {"fullscreen", window(WindowAction::fullscreen), "fullscreen on or off"},
        {"screenshot", window(WindowAction::screenshot), "screenshot (data folder)"},
    };
    return actions;
}

std::string DefaultActionKeys::keyNames(const BoundAction& action) const {
    return namesIn(defaultKeys(), action);
}

std::string DefaultActionKeys::buttonNames(const BoundAction& action) const {
    return namesIn(defaultButtons(), action);
}

}  // namespace velmo
