// Command-line parsing: every option and its value checked, each error named.
#include "app/command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace velmo {
namespace {

bool parseCount(const std::string& text, long long& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && out > 0;
}

using ValueSetter = std::function<std::string(Options&, const std::string&)>;

// Each option taking a value, and how it is stored; the result is an error message or "".
const std::map<std::string, ValueSetter>& valueOptions() {
    static const std::map<std::string, ValueSetter> options = {
        {"--script", [](Options& o, const std::string& v) { o.script = v; return std::string(); }},
        {"--data-dir", [](Options& o, const std::string& v) { o.dataDir = v; return std::string(); }},
        {"--trace", [](Options& o, const std::string& v) { o.trace = v; return std::string(); }},
        {"--screenshot",
         [](Options& o, const std::string& v) { o.screenshot = v; return std::string(); }},
        {"--audio-out", [](Options& o, const std::string& v) { o.audioOut = v; return std::string(); }},
        {"--font-dir", [](Options& o, const std::string& v) { o.fontDir = v; return std::string(); }},
        {"--clock",
         [](Options& o, const std::string& v) {
             o.clock = parseTimeOfDay(v);
             return o.clock ? std::string() : "--clock wants a time of day HH:MM:SS.hh, not '" + v + "'";
         }},
        {"--max-passes",
         [](Options& o, const std::string& v) {
             return parseCount(v, o.maxPasses) ? std::string()
                                                : "--max-passes wants a whole number above 0, not '" + v + "'";
         }},
    };
    return options;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (name == "--headless") {
            o.headless = true;
            continue;
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            parsed.error = "unknown option '" + arguments[i] + "'";
            return parsed;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                parsed.error = name + " needs a value";
                return parsed;
            }
            value = arguments[++i];
        }
        parsed.error = option->second(o, *value);
        if (!parsed.error.empty()) return parsed;
    }
    if (!o.help && o.headless && o.script.empty()) parsed.error = "--headless needs --script FILE";
    return parsed;
}

std::string usageText() {
    return R"(Usage: velmorantix [options]
       velmorantix --headless --script FILE [options]

VELMORANTIX, a three-reel medal slot machine of the PC-9801 days.

Options:
  --headless             run without a window or audio device, on a virtual program clock:
                         as fast as the CPU allows, the same inputs giving the same bytes
  --script FILE          the keys of the run: "line TEXT" is typed at the next line prompt,
                         "key P K" puts the one-character key K in the buffer just before
                         pass P reads its key; blank lines and lines starting with # are skipped
  --data-dir DIR         the folder with VELCOIN.DAT (saved record) and VELMO1.DAT (bonus log);
                         default $XDG_DATA_HOME/velmorantix or ~/.local/share/velmorantix
  --clock HH:MM:SS.hh    the time of day at program start (default: the real time of day)
  --max-passes N         stop after N passes of the main loop without saving, as if the power
                         were cut
  --trace FILE           write one JSON line per game (and one for the machine's setting)
  --screenshot FILE.png  write the screen as the monitor shows it at the end of the run
  --audio-out FILE.wav   write everything the beeper played, in program time
  --font-dir DIR         the folder with the Shinonome fonts shnm8x16r.pcf.gz and shnmk16.pcf.gz
                         that screenshots are drawn with (default /usr/share/fonts/X11/misc)
  --help                 show this text

Keys while playing: 0 lever, 1 2 3 stop the left, centre and right reels, / save and quit,
! next reel weight, $ automatic demonstration on or off.

Exit status: 0 after the quit key, the coin-out ending or --max-passes; 1 after a fault report;
2 for a bad command line or script.
)";
}

}  // namespace velmo
