// The script of a run: lines typed at prompts, keys arriving at given passes, and the time of day
// the run starts at.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/day_clock.h"

namespace velmo {

struct Script {
    std::deque<std::string> lines;                       // typed at the prompts, in order
    std::map<long long, std::vector<std::string>> keys;  // by pass, in script order
    std::optional<TimeOfDay> clock;                      // the time of day at the start
};

struct ParsedScript {
    Script script;
    std::string error;  // empty when every line is good; else names the line
};

ParsedScript parseScript(std::string_view text);

}  // namespace velmo
