// The script of a headless run: lines typed at prompts and keys arriving at given passes.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

struct Script {
    std::deque<std::string> lines;                       // typed at the prompts, in order
    std::map<long long, std::vector<std::string>> keys;  // by pass, in script order
};

struct ParsedScript {
    Script script;
    std::string error;  // empty when every line is good; else names the line
};

ParsedScript parseScript(std::string_view text);

}  // namespace velmo
