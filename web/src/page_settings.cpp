// The page's player's settings checked before the command line is read.
#include "page_settings.h"

#include <variant>

#include "session/player_settings.h"

namespace velmo {
namespace {

// The setting of a numbered option (a switch has no value to be wrong), or nullptr.
const PlayerSetting* numberSettingOf(const std::string& option) {
    for (const PlayerSetting& setting : playerSettings()) {
        if (setting.option && option == setting.option &&
            !std::holds_alternative<bool PlayerSettings::*>(setting.field)) {
            return &setting;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> dropUnusableSettings(std::vector<std::string>& arguments) {
    std::vector<std::string> ignored;
    const PlayerSettings defaults;
    std::size_t i = 0;
    while (i < arguments.size()) {
        const PlayerSetting* setting = numberSettingOf(arguments[i]);
        if (!setting || i + 1 >= arguments.size()) {
            ++i;
            continue;
        }
        PlayerSettings tried;
        const std::string value = arguments[i + 1];
        if (readSetting(*setting, tried, value)) {
            i += 2;
            continue;
        }
        const std::string name = setting->key;
        ignored.push_back(name + "=" + value + " ignored: " + name + " must be " +
                          wantedValue(*setting) + "; using " + settingText(*setting, defaults));
        const auto at = arguments.begin() + static_cast<std::ptrdiff_t>(i);
        arguments.erase(at, at + 2);
    }
    return ignored;
}

}  // namespace velmo
