// velmorantix: the program's entry point; picks the front end the command line asks for.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "commands/estimate_command.h"
#if VELMO_HAVE_GRAPHS
#include "commands/graph_command.h"
#endif
#include "commands/headless_run.h"
#include "commands/simulate_command.h"
#include "display/glyph_artwork.h"
#include "platform/output_file.h"
#include "program/man_page.h"
#include "program/window_program.h"
#include "session/command_line.h"
#include "session/program_end.h"
#include "session/stop_signals.h"

namespace {

// The commands without a game (simulate, estimate, graph) end at SIGINT, SIGTERM or SIGHUP as
// the signal ends a program, but first remove the temporary files of the outputs they had not
// finished, so that nothing of a stopped run is left in the folders.
extern "C" void endAtSignal(int signal) {
    velmo::removeUnfinishedOutputs();
    ::raise(signal);  // SA_RESETHAND: the default action now
}

void installEndHandlers() {
    struct sigaction end {};
    end.sa_handler = endAtSignal;
    sigemptyset(&end.sa_mask);
    end.sa_flags = SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &end, nullptr);
}

int run(int argc, char** argv) {
    velmo::ignoreBrokenPipes();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool tool =
        !arguments.empty() && (arguments.front() == "simulate" || arguments.front() == "estimate" ||
                               arguments.front() == "graph");
    if (tool) installEndHandlers();
    if (!arguments.empty() && arguments.front() == "simulate") {
        return velmo::runSimulateCommand({arguments.begin() + 1, arguments.end()}, std::cout,
                                         std::cerr);
    }
    if (!arguments.empty() && arguments.front() == "estimate") {
        return velmo::runEstimateCommand({arguments.begin() + 1, arguments.end()}, std::cout,
                                         std::cerr);
    }
    if (!arguments.empty() && arguments.front() == "graph") {
#if VELMO_HAVE_GRAPHS
        return velmo::runGraphCommand({arguments.begin() + 1, arguments.end()}, std::cout,
                                      std::cerr);
#else
        std::cerr << "velmorantix: graph: this build has no graphs (built with "
                     "-DVELMO_GRAPHS=OFF); rebuild with Cairo to draw them\n";
        return 2;
#endif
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
    if (parsed.options.version) {
        std::cout << velmo::versionText();
        return 0;
    }
    if (parsed.options.manPage) {
        std::cout << velmo::manPageText();
        return 0;
    }
    if (parsed.options.headless) {
        velmo::installStopHandlers();
        return velmo::runHeadless(parsed.options, std::cerr, velmo::stopRequest(),
                                  velmo::gameGlyphs());
    }
#if VELMO_HAVE_WINDOW
    // The window program takes over this process with the same arguments; it sets up the
    // signals itself.
    return velmo::startWindowProgram(argv + 1, std::cerr);
#else
    std::cerr << "velmorantix: this build has no window (built with -DVELMO_WINDOW=OFF): "
                 "play with --headless, or rebuild with SDL2 and X11\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    return velmo::endOfProgram([&] { return run(argc, argv); });
}
