// The player's settings, each written once: its option on the command line, its key in the
// settings file, its range and help, and the field it sets (whose initial value is its default).
// The command line's parser and help, the man page, the settings file's reader and writer and the
// merge of the two are all made from this one table, so they cannot disagree.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host_output/beeper_voice.h"
#include "session/option_table.h"

namespace velmo {

struct PlayerSettings {
    int scale = 2;  // the 640x400 screen times this
    bool aspect = false;
    bool fullscreen = false;
    // The window's size and place when it was last closed; none at first.
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    std::optional<int> windowX;
    std::optional<int> windowY;
    int volume = BeeperVoice::kDefaultVolume;
    bool mute = false;
    // English in place of the game's Japanese texts, in the same cells.
    bool english = false;
    bool integerScaling = false;
    bool pauseOnFocusLoss = false;
};

using SettingField = std::variant<bool PlayerSettings::*, int PlayerSettings::*,
                                  std::optional<int> PlayerSettings::*>;

struct PlayerSetting {
    const char* option;  // "--scale"; nullptr for a setting of the file alone
    const char* key;     // its name in the settings file
    Front front;
    SettingField field;
    int low = 0;  // a number's range
    int high = 0;
    // The option's help; for a number, the text before its range and default, and after them.
    const char* help = nullptr;
    const char* helpAfter = "";
};

// Every setting, in the order --help and the man page list them.
const std::vector<PlayerSetting>& playerSettings();
// The setting of the file's key; nullptr for a key of none.
const PlayerSetting* settingOfKey(const std::string& key);
// The setting that sets `field`.
const PlayerSetting& settingOf(const SettingField& field);

// What a good value is, in the words of an error: "a whole number from 1 to 8", "true or false".
std::string wantedValue(const PlayerSetting& setting);
// The option's help, a number's range and default in it.
std::string settingHelp(const PlayerSetting& setting);
// Reads a settings file's value into the field; false, leaving it, for a value it does not take.
bool readSetting(const PlayerSetting& setting, PlayerSettings& settings, const std::string& text);
// The field's value as the settings file writes it.
std::string settingText(const PlayerSetting& setting, const PlayerSettings& settings);
// The command line's setter of the option: a switch sets its field, a number is read into it.
OptionSetter<PlayerSettings> settingOption(const PlayerSetting& setting);
// The file's settings under those the command line gave (`given` holds the options' names).
void takeUnlessGiven(PlayerSettings& run, const PlayerSettings& file,
                     const std::vector<std::string>& given);
// The settings file's keys, "scale, aspect, ...", for the man page.
std::string settingKeys();

}  // namespace velmo
