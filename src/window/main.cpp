// velmorantix-window: the game in a window. velmorantix starts it by exec for a game without
// --headless, so that its commands without a window load neither SDL2 nor what SDL2 brings; to
// the player it is velmorantix, by its messages, its window's class and its sound's name.
#include <SDL.h>

#include <iostream>
#include <string>
#include <vector>

#include "display/glyph_artwork.h"
#include "session/command_line.h"
#include "session/program_end.h"
#include "session/stop_signals.h"
#include "window/window_run.h"

namespace {

int run(const std::vector<std::string>& arguments) {
    velmo::ignoreBrokenPipes();
    const velmo::ParsedCommandLine parsed = velmo::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "velmorantix: " << parsed.error << "\nTry 'velmorantix --help'.\n";
        return 2;
    }
    if (parsed.options.help || parsed.options.version || parsed.options.manPage ||
        parsed.options.headless) {
        std::cerr << "velmorantix-window: plays the game in a window; velmorantix answers "
                     "--help, --version, --man and --headless\n";
        return 2;
    }
    velmo::installStopHandlers();
    // Named after velmorantix, not this file: the window manager's class and the sound server's
    // stream keep the name the player started (SDL_APP_NAME in the environment still wins).
    SDL_SetHint(SDL_HINT_APP_NAME, "velmorantix");
    return velmo::runWindow(parsed.options, std::cerr, velmo::stopRequest(), velmo::gameGlyphs());
}

}  // namespace

int main(int argc, char** argv) {
    return velmo::endOfProgram(
        [&] { return run(std::vector<std::string>(argv + 1, argv + argc)); });
}
