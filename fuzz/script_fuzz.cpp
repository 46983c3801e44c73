// Fuzzes the script parser of headless runs: any text either names its bad line or gives a
// script whose keys are single characters at passes from 1 up, and that script written out again
// in the script's own form parses to the same script.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "session/script.h"

namespace velmo {
namespace {

// The script's own form: one command a line, each ended by CR LF so that a text ending in CR
// keeps it.
std::string writeScript(const Script& script) {
    std::string text;
    for (const std::string& line : script.lines) text += "line " + line + "\r\n";
    for (const auto& [pass, keys] : script.keys) {
        for (const std::string& key : keys)
            text += "key " + std::to_string(pass) + " " + key + "\r\n";
    }
    return text;
}

bool sameScript(const Script& a, const Script& b) {
    return a.lines == b.lines && a.keys == b.keys;
}

}  // namespace
}  // namespace velmo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    const ParsedScript parsed =
        parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.error.empty()) {
        check(parsed.error.starts_with("script line "), "an error names its line");
        return 0;
    }
    for (const auto& [pass, keys] : parsed.script.keys) {
        check(pass >= 1, "keys arrive at passes from 1 up");
        for (const std::string& key : keys) check(key.size() == 1, "a key is one character");
    }
    for (const std::string& line : parsed.script.lines) {
        check(line.find('\n') == std::string::npos, "a typed line holds no line end");
    }
    const ParsedScript again = parseScript(writeScript(parsed.script));
    check(again.error.empty() && sameScript(again.script, parsed.script),
          "a script written out parses back to itself");
    return 0;
}
