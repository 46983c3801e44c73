// velmorantix: the program's entry point; picks the front end the command line asks for.
#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/estimate_command.h"
#include "app/headless_run.h"
#include "app/simulate_command.h"
#include "display/glyph_artwork.h"
#include "window/window_run.h"

namespace {

// Picks one of four paths from the command line: the simulate or estimate command, the headless
// run or the window. The two commands are recognised only as the first argument and get the rest
// unparsed; everything else goes through the common option parser. This flag links the signal
// handler to the run, which receives its address and can end in an orderly way.
std::atomic<bool> stopRequested{false};

// A signal handler may do very little, so it only sets the flag.
extern "C" void requestStop(int) {
    stopRequested.store(true);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments.front() == "simulate") {
        return velmo::runSimulateCommand({arguments.begin() + 1, arguments.end()}, std::cout,
                                         std::cerr);
    }
    if (!arguments.empty() && arguments.front() == "estimate") {
        return velmo::runEstimateCommand({arguments.begin() + 1, arguments.end()}, std::cout,
                                         std::cerr);
    }
    const velmo::ParsedCommandLine parsed = velmo::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "velmorantix: " << parsed.error << "\nTry 'velmorantix --help'.\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << velmo::usageText();
        return 0;
    }
    if (parsed.options.manPage) {
        std::cout << velmo::manPageText();
        return 0;
    }
    // Installed after the commands and the help texts have returned, so only the two machine runs
    // get these handlers.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // A file-size limit is a full disk to the game: the write fails and the save reports ERR=61.
    std::signal(SIGXFSZ, SIG_IGN);
    if (parsed.options.headless) {
        return velmo::runHeadless(parsed.options, std::cerr, &stopRequested, velmo::gameGlyphs());
    }
    return velmo::runWindow(parsed.options, std::cerr, &stopRequested, velmo::gameGlyphs());
}
