// The page's program: the machine switched on with the command line the page gives (the data
// folder in the page's file system, and for a scripted check its script, clock and trace), and
// switched on again after the player has left its last screen.
//
//   velmorantix.js ARGS... [--unpaced]
//
// --unpaced runs at full speed.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "page_bridge.h"
#include "page_run.h"
#include "page_settings.h"
#include "session/command_line.h"

namespace {

// Takes a flag of the page's own out of the arguments; whether it was there.
bool takeFlag(std::vector<std::string>& arguments, const std::string& flag) {
    const auto found = std::find(arguments.begin(), arguments.end(), flag);
    if (found == arguments.end()) return false;
    arguments.erase(found);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    velmo::PageSettings settings;
    settings.paced = !takeFlag(arguments, "--unpaced");
    // A player's setting the program cannot use is done without: the game is the player's own.
    settings.ignored = velmo::dropUnusableSettings(arguments);
    for (const std::string& ignored : settings.ignored) velmo_setting_ignored(ignored.c_str());
    const velmo::ParsedCommandLine parsed = velmo::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "velmorantix: " << parsed.error << "\n";
        velmo_session_ended("badOptions");
        return 2;
    }
    settings.options = parsed.options;
    for (;;) {
        if (velmo::runPageSession(settings, std::cerr) == velmo::SessionEnd::passLimit) break;
        // A scripted session is played once; the machine switched on again has the keyboard.
        settings.options.script.clear();
        settings.options.trace.clear();
        settings.options.clock.reset();
    }
    return 0;
}
