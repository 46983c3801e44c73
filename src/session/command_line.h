// The command line of velmorantix, and the help text and the man page's own parts made from the
// same table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host_output/beeper_voice.h"
#include "platform/day_clock.h"

namespace velmo {

struct Options {
    bool help = false;
    bool manPage = false;
    bool version = false;
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::optional<TimeOfDay> clock;
    long long maxPasses = 0;
    std::string trace;
    std::string record;
    // The headless run's outputs.
    std::string screenshot;
    std::string audioOut;
    // The window's picture and sound.
    static constexpr int kDefaultScale = 2;
    static constexpr int kMaxScale = 8;
    static constexpr int kDefaultVolume = BeeperVoice::kDefaultVolume;
    int scale = kDefaultScale;
    bool aspect = false;
    bool fullscreen = false;
    int volume = kDefaultVolume;  // 0..100
    bool mute = false;
    bool integerScaling = false;
    // English in place of the game's Japanese texts, in the same cells.
    bool english = false;
    // The options the command line gave, by name ("--scale"): they override the config file's
    // settings for this run.
    std::vector<std::string> given;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The line --version prints: the program's name and the version the build gives it.
std::string versionText();

// The text --help prints.
std::string usageText();

// The man page's parts on the game itself, in troff for section 6 of the manual: the opening
// (name, synopsis, description, options) before the commands' sections, and the closing (keys,
// files, exit status) after them. The program puts the page together (program/man_page.h).
std::string manPageOpening();
std::string manPageClosing();

}  // namespace velmo
