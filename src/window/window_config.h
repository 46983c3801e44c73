// The player's settings file, $XDG_CONFIG_HOME/velmorantix/velmorantix.conf: one "name = value"
// a line, # for comments. Read at the window's start; what the player changed in the game is
// written back at the end, replacing the file whole, with every other line (comments, unknown
// names) kept as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_output/beeper_voice.h"
#include "window/key_bindings.h"

namespace velmo {

struct WindowSettings {
    int scale = 2;  // 1..8
    bool aspect = false;
    bool fullscreen = false;
    // The window's size and place when it was last closed; none at first.
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    std::optional<int> windowX;
    std::optional<int> windowY;
    int volume = BeeperVoice::kDefaultVolume;  // 0..100
    bool mute = false;
    // The game's texts in English; without it the locale decides.
    std::optional<bool> english;
    bool integerScaling = false;
    bool pauseOnFocusLoss = false;
    KeyBindings bindings;
};

class ConfigFile {
public:
    // $XDG_CONFIG_HOME/velmorantix/velmorantix.conf, or ~/.config/...; empty without either.
    static std::filesystem::path defaultPath();

    // The settings of `text`: a bad value is named by its line and the default kept; an
    // unknown name is kept in the file and named once. Each problem is one line in `warnings`.
    static ConfigFile parse(std::string_view text, const std::string& fileName,
                            std::vector<std::string>& warnings);
    // The file at `path`; a missing file is an empty one. A file that cannot be read (not a
    // regular file, past 64 KiB, a line past 4 KiB) is a warning and the defaults, and is
    // never written back.
    static ConfigFile read(const std::filesystem::path& path, std::vector<std::string>& warnings);

    const WindowSettings& settings() const { return settings_; }

    // Sets a name's value: its line is replaced, or a line is added at the end.
    void set(std::string_view name, const std::string& value);
    // The file's text as it would be written.
    std::string text() const;
    // Writes the file whole (a temporary file renamed over it), making its folder; "" when
    // written, else what went wrong. Nothing is written when the text has not changed, nor
    // when the file was there but could not be read.
    std::string save(const std::filesystem::path& path) const;

private:
    std::vector<std::string> lines_;
    std::string original_;
    WindowSettings settings_;
    bool unread_ = false;
};

}  // namespace velmo
