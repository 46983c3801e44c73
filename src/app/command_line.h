// The command line of velmorantix.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/day_clock.h"
#include "platform/system_font.h"

namespace velmo {

struct Options {
    bool help = false;
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::optional<TimeOfDay> clock;
    long long maxPasses = 0;
    std::string trace;
    std::string screenshot;
    std::string audioOut;
    std::string fontDir = SystemFont::kDefaultDirectory;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text --help prints.
std::string usageText();

}  // namespace velmo
