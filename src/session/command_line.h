// The command line of velmorantix, and the help text and the man page's own parts made from the
// same table.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/day_clock.h"
#include "session/player_settings.h"

namespace velmo {

// The player's settings (the window's picture and sound, English) are in PlayerSettings.
struct Options : PlayerSettings {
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
    bool force = false;  // --record may replace an existing file
    // The headless run's outputs.
    std::string screenshot;
    std::string audioOut;
    // The options the command line gave, by name ("--scale"): they override the config file's
    // settings for this run.
    std::vector<std::string> given;
    bool gave(std::string_view option) const {
        return std::find(given.begin(), given.end(), option) != given.end();
    }
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The program's name and the version the build gives it: "velmorantix 0.1".
std::string versionLine();

// What --version prints: the version line, the copyright and the licence.
std::string versionText();

// The text --help prints.
std::string usageText();

// The man page's parts on the game itself, in troff for section 6 of the manual: the opening
// (name, synopsis, description, options) before the commands' sections, and the closing (keys,
// files, exit status) after them. The program puts the page together (program/man_page.h).
std::string manPageOpening();
std::string manPageClosing();

}  // namespace velmo
