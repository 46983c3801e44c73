// Script parsing.
#include "app/script.h"

#include <charconv>

namespace velmo {
namespace {

// Parses a script into typed lines, keys by pass and a starting time. parseScript cuts the text
// line by line and stops at the first bad line, naming its number, while parseKey and parsePass
// check the parts of a key command. What was parsed before an error stays in the result, so
// callers must look at the error first.
bool parsePass(std::string_view text, long long& pass) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), pass);
    // The number must fill the whole text: "12x" stops at the x and is refused, as is 0.
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && pass >= 1;
}

// "P K": a pass from 1 up, one space, exactly one character.
bool parseKey(std::string_view rest, long long& pass, std::string& key) {
    const auto space = rest.find(' ');
    if (space == std::string_view::npos || !parsePass(rest.substr(0, space), pass)) return false;
    // Everything after the first space is the key, so "5" followed by two spaces means the space
    // key at pass 5. One character means one byte here.
    const std::string_view character = rest.substr(space + 1);
    if (character.size() != 1) return false;
    key = std::string(character);
    return true;
}

}  // namespace

ParsedScript parseScript(std::string_view text) {
    ParsedScript parsed;
    int number = 0;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Counted before blank lines and comments are skipped, so the number matches the file.
        ++number;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        // The bare word is an empty answer, typed as Enter alone.
        if (line == "line") {
            parsed.script.lines.emplace_back();
        } else if (line.starts_with("line ")) {
            parsed.script.lines.emplace_back(line.substr(5));
        } else if (line.starts_with("key ")) {
            long long pass = 0;
            std::string key;
            if (!parseKey(line.substr(4), pass, key)) {
                parsed.error =
                    "script line " + std::to_string(number) + ": '" + std::string(line) +
                    "': a key is written 'key PASS K' with PASS from 1 and K one character";
                return parsed;
            }
            // Several keys for one pass add up in script order.
            parsed.script.keys[pass].push_back(key);
        } else if (line.starts_with("clock ")) {
            // A later clock line replaces an earlier one.
            parsed.script.clock = parseTimeOfDay(line.substr(6));
            if (!parsed.script.clock) {
                parsed.error = "script line " + std::to_string(number) + ": '" + std::string(line) +
                               "': a clock is written 'clock HH:MM:SS.hh', a time of day";
                return parsed;
            }
        } else {
            parsed.error = "script line " + std::to_string(number) + ": unknown command '" +
                           std::string(line) +
                           "' (expected 'line TEXT', 'key PASS K' or 'clock HH:MM:SS.hh')";
            return parsed;
        }
    }
    return parsed;
}

}  // namespace velmo
