// The settings of one window run: the config file's, with the command line's options over them
// for this run only; and what the player changed in the game, kept in the file for the next.
#pragma once

#include <optional>

#include "realtime/picture_layout.h"
#include "session/command_line.h"
#include "window/window_config.h"

namespace velmo {

// The options of this run: those the command line gave as it gave them, the rest from the file.
// The language, when neither says, is the locale's: Japanese under a Japanese locale, English
// under any other.
Options optionsForRun(const Options& commandLine, const WindowSettings& file, bool japaneseLocale);

// What the player changed while playing (F10, F11, the volume keys, moving or resizing).
struct InGameChanges {
    std::optional<bool> fullscreen;
    std::optional<bool> mute;
    std::optional<int> volume;
    std::optional<bool> english;
    std::optional<WindowGeometry> window;
};

// The changes written into the file's lines (the file itself is saved by the caller).
void keepChanges(ConfigFile& file, const InGameChanges& changes);

}  // namespace velmo
