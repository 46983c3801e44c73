// Fuzzes the command line: the input is the arguments, each ended by a NUL byte. Every command
// line is either refused with a message or gives options that keep their own rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "session/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmo;
    std::vector<std::string> arguments;
    std::string argument;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            argument += static_cast<char>(data[i]);
            continue;
        }
        arguments.push_back(argument);
        argument.clear();
    }
    if (!argument.empty()) arguments.push_back(argument);
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.error.empty()) return 0;
    const Options& o = parsed.options;
    check(o.maxPasses >= 0, "a pass limit is never below 0");
    // --help, --man and --version only print their text, so they need no script even with
    // --headless.
    const bool printsOnly = o.help || o.manPage || o.version;
    check(printsOnly || !o.headless || !o.script.empty(), "a headless run has a script");
    if (o.clock) {
        check(o.clock->hours >= 0 && o.clock->hours <= 23 && o.clock->minutes >= 0 &&
                  o.clock->minutes <= 59 && o.clock->seconds >= 0 && o.clock->seconds <= 59 &&
                  o.clock->hundredths >= 0 && o.clock->hundredths <= 99,
              "a clock is a time of day");
    }
    return 0;
}
