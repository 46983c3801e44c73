// The player's settings file, $XDG_CONFIG_HOME/velmorantix/velmorantix.conf: one "name = value"
// a line, # for comments. Read at the window's start; what the player changed in the game is
// written back at the end, replacing the file whole, with every other line (comments, unknown
// names) kept as it was.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/player_settings.h"
#include "window/key_bindings.h"

namespace velmo {

// The player's settings as the file gives them, and the key and controller bindings.
struct WindowSettings : PlayerSettings {
    // The keys of the settings the file gives a good value for: without `english` the locale
    // chooses the language.
    std::vector<std::string> keysGiven;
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
    // The file's text as it would be written: with the lines the game could not use marked by a
    // comment, so that they are not warned about again (or without the marks).
    std::string text(bool markUnused = true) const;
    // Writes the file whole (a temporary file renamed over it), making its folder; "" when
    // written, else what went wrong. Nothing is written when no setting has changed, nor
    // when the file was there but could not be read.
    [[nodiscard]] std::string save(const std::filesystem::path& path) const;

private:
    std::vector<std::string> lines_;
    // The lines the game could not use, by index, with why: marked when the file is written.
    std::map<std::size_t, std::string> unused_;
    std::string original_;
    WindowSettings settings_;
    bool unread_ = false;
};

}  // namespace velmo
