// Merging the config file with the command line, and keeping the game's changes.
#include "window/window_settings.h"

#include <algorithm>
#include <string_view>

namespace velmo {
namespace {

// One changed setting's line, written as the file writes its value.
template <typename Field>
void keep(ConfigFile& file, Field PlayerSettings::*field, const Field& value) {
    // The scratch set carries just the one value, because settingText takes a whole
    // PlayerSettings; the member pointer picks both the field and the setting's key.
    PlayerSettings values;
    values.*field = value;
    const PlayerSetting& setting = settingOf(field);
    file.set(setting.key, settingText(setting, values));
}

}  // namespace

Options optionsForRun(const Options& commandLine, const WindowSettings& file, bool japaneseLocale) {
    Options run = commandLine;
    // The file fills in only what `given` does not list, so this has to follow the copy of the
    // command line.
    takeUnlessGiven(run, file, commandLine.given);
    const auto& keys = file.keysGiven;
    if (commandLine.gave("--japanese")) {
        // The locale decides only when neither language option nor an "english" key in the file
        // has spoken.
        run.english = false;
    } else if (!commandLine.gave("--english") &&
               std::find(keys.begin(), keys.end(), "english") == keys.end()) {
        run.english = !japaneseLocale;
    }
    return run;
}

void keepChanges(ConfigFile& file, const InGameChanges& changes) {
    using S = PlayerSettings;
    // Presence is tested, not the value: a mute switched off is written too.
    if (changes.fullscreen) keep(file, &S::fullscreen, *changes.fullscreen);
    if (changes.mute) keep(file, &S::mute, *changes.mute);
    if (changes.volume) keep(file, &S::volume, *changes.volume);
    if (changes.english) keep(file, &S::english, *changes.english);
    if (const auto& window = changes.window) {
        // Wrapped to match the field's own optional type, or Field could not be deduced.
        keep(file, &S::windowWidth, std::optional<int>(window->width));
        keep(file, &S::windowHeight, std::optional<int>(window->height));
        keep(file, &S::windowX, std::optional<int>(window->x));
        keep(file, &S::windowY, std::optional<int>(window->y));
    }
}

}  // namespace velmo
