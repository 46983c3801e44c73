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

#include "app/command_line.h"
#include "browser_real_time.h"
#include "page_bridge.h"
#include "page_run.h"

namespace {

// Takes a flag of the page's own out of the arguments; whether it was there.
bool takeFlag(std::vector<std::string>& arguments, const std::string& flag) {
    const auto found = std::find(arguments.begin(), arguments.end(), flag);
    if (found == arguments.end()) return false;
    arguments.erase(found);
    return true;
}

// After the end: the last screen stays until a key is typed or, when the page was being left,
// until it is shown again.
void holdLastScreen() {
    velmo::BrowserRealTime realTime(nullptr);
    char text[64];
    const bool left = velmo_stop_requested() != 0;
    while (left ? velmo_page_hidden() != 0 || velmo_stop_requested() != 0
                : velmo_take_input(text, sizeof text) == 0) {
        realTime.waitFrame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    velmo::PageSettings settings;
    settings.paced = !takeFlag(arguments, "--unpaced");
    const velmo::ParsedCommandLine parsed = velmo::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "velmorantix: " << parsed.error << "\n";
        velmo_session_ended("badOptions");
        return 2;
    }
    settings.options = parsed.options;
    for (;;) {
        const velmo::SessionEnd end = velmo::runPageSession(settings, std::cerr);
        velmo_session_ended(velmo::sessionEndName(end));
        if (end == velmo::SessionEnd::passLimit) break;
        holdLastScreen();
        // A scripted session is played once; the machine switched on again has the keyboard.
        settings.options.script.clear();
        settings.options.trace.clear();
        settings.options.clock.reset();
    }
    return 0;
}
