// Merging the config file with the command line, and keeping the game's changes.
#include "window/window_settings.h"

#include <algorithm>

namespace velmo {
namespace {

bool given(const Options& options, const char* name) {
    return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
}

const char* yesNo(bool value) {
    return value ? "true" : "false";
}

}  // namespace

Options optionsForRun(const Options& commandLine, const WindowSettings& file, bool japaneseLocale) {
    Options run = commandLine;
    if (!given(run, "--scale")) run.scale = file.scale;
    if (!given(run, "--aspect")) run.aspect = file.aspect;
    if (!given(run, "--fullscreen")) run.fullscreen = file.fullscreen;
    if (!given(run, "--volume")) run.volume = file.volume;
    if (!given(run, "--mute")) run.mute = file.mute;
    if (!given(run, "--english") && !given(run, "--japanese")) {
        run.english = file.english.value_or(!japaneseLocale);
    }
    if (!given(run, "--integer-scaling")) run.integerScaling = file.integerScaling;
    return run;
}

void keepChanges(ConfigFile& file, const InGameChanges& changes) {
    if (changes.fullscreen) file.set("fullscreen", yesNo(*changes.fullscreen));
    if (changes.mute) file.set("mute", yesNo(*changes.mute));
    if (changes.volume) file.set("volume", std::to_string(*changes.volume));
    if (changes.english) file.set("english", yesNo(*changes.english));
    if (const auto& window = changes.window) {
        file.set("window_width", std::to_string(window->width));
        file.set("window_height", std::to_string(window->height));
        file.set("window_x", std::to_string(window->x));
        file.set("window_y", std::to_string(window->y));
    }
}

}  // namespace velmo
