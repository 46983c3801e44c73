// The table of the player's settings and what reads, writes and merges them.
#include "session/player_settings.h"

#include <algorithm>

namespace velmo {
namespace {

// Keeps one static table whose rows tie a PlayerSettings member to its option, file key, range and
// help. A row holds a pointer to member in a variant, and the functions that read, print and merge
// visit that variant to reach the member in whatever PlayerSettings they are given. Text enters a
// field through readSetting and comes back out through settingText. Pointers and references to
// rows stay good because the table is built once and never changed.
template <typename... Ways>
struct Overloaded : Ways... {
    using Ways::operator()...;
};
// Clang before 17 does not deduce an aggregate's arguments without the guide.
template <typename... Ways>
Overloaded(Ways...) -> Overloaded<Ways...>;

// The match is exact and minds case: "True" or an empty text gives nullopt, which lets the caller
// tell a bad value from a plain false.
std::optional<bool> yesNo(const std::string& text) {
    for (const char* yes : {"true", "yes", "on", "1"})
        if (text == yes) return true;
    for (const char* no : {"false", "no", "off", "0"})
        if (text == no) return false;
    return std::nullopt;
}

}  // namespace

const std::vector<PlayerSetting>& playerSettings() {
    using S = PlayerSettings;
    // Built at the first call and kept until the program ends, so callers may hold on to a row's
    // address. A bool row gives 0, 0 only to reach the help text after it; its range is not read.
    static const std::vector<PlayerSetting> table = {
        {"--scale", "scale", Front::window, &S::scale, 1, 8,
         "the window's size: the 640x400 screen times N,",
         "; the picture keeps its shape when the window is resized"},
        {"--aspect", "aspect", Front::window, &S::aspect, 0, 0,
         "show the 640x400 picture at the 4:3 shape of the PC-98's monitor"},
        {"--fullscreen", "fullscreen", Front::window, &S::fullscreen, 0, 0, "start in fullscreen"},
        {nullptr, "window_width", Front::window, &S::windowWidth, 320, 16384},
        {nullptr, "window_height", Front::window, &S::windowHeight, 200, 16384},
        {nullptr, "window_x", Front::window, &S::windowX, -16384, 16384},
        {nullptr, "window_y", Front::window, &S::windowY, -16384, 16384},
        {"--volume", "volume", Front::window, &S::volume, 0, 100, "the beeper's loudness,"},
        {"--mute", "mute", Front::window, &S::mute, 0, 0,
         "start with the sound off; every timing stays the same"},
        {"--english", "english", Front::both, &S::english, 0, 0,
         "show the game's texts in English, in the same places as the Japanese; the game, its "
         "trace, files and timing stay the same"},
        {"--integer-scaling", "integer_scaling", Front::window, &S::integerScaling, 0, 0,
         "scale the picture only by whole factors, with a black border around it"},
        {nullptr, "pause_on_focus_loss", Front::window, &S::pauseOnFocusLoss},
    };
    return table;
}

const PlayerSetting* settingOfKey(const std::string& key) {
    for (const PlayerSetting& setting : playerSettings())
        if (key == setting.key) return &setting;
    return nullptr;
}

// The field must be one of the table's: the search result is dereferenced without a test for the
// end. Two fields are equal when they have the same member type and point to the same member.
const PlayerSetting& settingOf(const SettingField& field) {
    const auto& table = playerSettings();
    return *std::find_if(table.begin(), table.end(),
                         [&](const PlayerSetting& setting) { return setting.field == field; });
}

std::string wantedValue(const PlayerSetting& setting) {
    if (std::holds_alternative<bool PlayerSettings::*>(setting.field)) return "true or false";
    return "a whole number from " + std::to_string(setting.low) + " to " +
           std::to_string(setting.high);
}

// Needs a row with a help text, since a string cannot be made from the null help of the rows
// without an option.
std::string settingHelp(const PlayerSetting& setting) {
    if (std::holds_alternative<bool PlayerSettings::*>(setting.field)) return setting.help;
    // A fresh object carries the initial values, so the default shown follows the struct. For
    // --scale the text runs "... times N, 1 to 8 (default 2); the picture keeps its shape ...".
    const PlayerSettings defaults;
    return std::string(setting.help) + " " + std::to_string(setting.low) + " to " +
           std::to_string(setting.high) + " (default " + settingText(setting, defaults) + ")" +
           setting.helpAfter;
}

bool readSetting(const PlayerSetting& setting, PlayerSettings& settings, const std::string& text) {
    // The bool overload wins for a bool member because a plain match beats the generic one; the
    // generic one serves both int and optional<int>.
    return std::visit(Overloaded{[&](bool PlayerSettings::*field) {
                                     const auto value = yesNo(text);
                                     if (value) settings.*field = *value;
                                     return value.has_value();
                                 },
                                 [&](auto field) {
                                     const auto value =
                                         wholeNumber(text, setting.low, setting.high);
                                     // Assigning to an optional field also marks it as set.
                                     if (value) settings.*field = static_cast<int>(*value);
                                     return value.has_value();
                                 }},
                      setting.field);
}

std::string settingText(const PlayerSetting& setting, const PlayerSettings& settings) {
    return std::visit(
        Overloaded{[&](bool PlayerSettings::*field) {
                       return std::string(settings.*field ? "true" : "false");
                   },
                   [&](int PlayerSettings::*field) { return std::to_string(settings.*field); },
                   [&](std::optional<int> PlayerSettings::*field) {
                       const auto& value = settings.*field;
                       // An unset field gives an empty text, which keeps it apart from 0, a valid
                       // window_x.
                       return value ? std::to_string(*value) : std::string();
                   }},
        setting.field);
}

OptionSetter<PlayerSettings> settingOption(const PlayerSetting& setting) {
    // A bool row becomes a switch and does not go through yesNo here.
    if (const auto* flag = std::get_if<bool PlayerSettings::*>(&setting.field))
        return switchedOn(*flag);
    // The lambda holds the row by reference, so the row must outlive the setter, as the table's
    // rows do. An empty string means the value was taken.
    return [&setting](PlayerSettings& settings, const std::string& name, const std::string& v) {
        return readSetting(setting, settings, v) ? std::string()
                                                 : badValue(name, wantedValue(setting), v);
    };
}

// `run` comes in with the command line's values and the file's are laid over it. With "--scale" in
// `given`, a run scale of 4 stays 4 though the file says 3, while the file's volume replaces the
// run's.
void takeUnlessGiven(PlayerSettings& run, const PlayerSettings& file,
                     const std::vector<std::string>& given) {
    for (const PlayerSetting& setting : playerSettings()) {
        // The null test comes first because a setting of the file alone has no name to compare;
        // such a setting is taken from the file every time.
        if (setting.option && std::find(given.begin(), given.end(), setting.option) != given.end())
            continue;
        // The field is copied whatever it holds, so an unset optional in `file` clears the one in
        // `run`.
        std::visit([&](auto field) { run.*field = file.*field; }, setting.field);
    }
}

std::string settingKeys() {
    std::string keys;
    for (const PlayerSetting& setting : playerSettings())
        keys += (keys.empty() ? "" : ", ") + std::string(setting.key);
    return keys;
}

}  // namespace velmo
