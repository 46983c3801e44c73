// screen_at: runs the game headless, as velmorantix --headless does, and saves the screen as it is
// at a given moment of program time, even in the middle of a pass (a payout with its marquee).
//
//   screen_at --script FILE --data-dir DIR --clock HH:MM:SS.hh --at-ms T --screenshot OUT.png
//
// Its options are velmorantix's headless ones (--trace too), read by the same parser, with
// --at-ms added; the machine is the same session with the same script feeder.
// It only watches: the screen charges its own clock, which hands every charge on to the game's
// program clock unchanged, so the game runs exactly as it does in a headless run. After the
// picture is taken the game is told to stop, as on Ctrl-C, and ends by its quit path.
#include <atomic>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "display/glyph_artwork.h"
#include "host_output/compositor.h"
#include "host_output/headless_music.h"
#include "platform/screen_services.h"
#include "png/png_writer.h"
#include "session/command_line.h"
#include "session/machine_session.h"
#include "session/option_table.h"

namespace velmo {
namespace {

constexpr const char* kUsage =
    "usage: screen_at --script FILE --data-dir DIR --clock HH:MM:SS.hh --at-ms T "
    "--screenshot OUT.png [--trace FILE]";

struct Arguments {
    Options options;
    long long atMs = -1;
};

// --at-ms taken out, the rest read as a headless run's command line; the message for a command
// line that will not do, or "".
[[nodiscard]] std::string parseArguments(const std::vector<std::string>& arguments, Arguments& a) {
    std::vector<std::string> rest = {"--headless"};
    std::optional<std::string> atMs;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value = splitInlineValue(name);
        if (name != "--at-ms") {
            rest.push_back(arguments[i]);
            continue;
        }
        if (!value && i + 1 < arguments.size()) value = arguments[++i];
        if (!value) return "--at-ms needs a value";
        atMs = value;
    }
    const ParsedCommandLine parsed = parseCommandLine(rest);
    if (!parsed.error.empty()) return parsed.error;
    a.options = parsed.options;
    if (!a.options.audioOut.empty())
        return "--audio-out is for velmorantix: no sound is written here";
    if (atMs) {
        std::size_t used = 0;
        try {
            a.atMs = std::stoll(*atMs, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != atMs->size() || a.atMs < 0)
            return "--at-ms wants milliseconds from 0, not '" + *atMs + "'";
    }
    return "";
}

// Everything the picture needs is given, and nothing the tool does not make.
bool complete(const Arguments& a) {
    return !a.options.help && !a.options.manPage && !a.options.dataDir.empty() &&
           !a.options.screenshot.empty() && a.options.clock && a.atMs >= 0;
}

// The screen's clock: passes every charge on to the game's clock and takes the picture once
// the game's clock has reached the moment asked for.
class Watcher {
public:
    Watcher(ProgramClock& gameClock, Nanoseconds at, const ScreenServices& screen,
            const GlyphSource& font)
        : gameClock_(gameClock), at_(at), screen_(screen), font_(font), picture_(kFramePixels) {}

    void follow(Nanoseconds screenTime) {
        gameClock_.charge(screenTime - passedOn_);
        passedOn_ = screenTime;
        if (taken_ || gameClock_.now() < at_) return;
        composeScreen(screen_, font_, true, picture_.data());
        taken_ = true;
        stop.store(true);
    }
    bool taken() const { return taken_; }
    const std::uint32_t* picture() const { return picture_.data(); }

    std::atomic<bool> stop{false};

private:
    ProgramClock& gameClock_;
    Nanoseconds at_;
    const ScreenServices& screen_;
    const GlyphSource& font_;
    std::vector<std::uint32_t> picture_;
    Nanoseconds passedOn_ = 0;
    bool taken_ = false;
};

int run(const Arguments& a) {
    const Options& options = a.options;
    RunInputs inputs;
    if (const std::string problem = prepareRun(options, gameGlyphs(), true, inputs);
        !problem.empty()) {
        std::cerr << "screen_at: " << problem << "\n";
        return 2;
    }
    ProgramClock clock;
    HeadlessMusic music(clock);
    ProgramClock screenClock;
    MachineSession session(
        options, std::move(inputs.script), *inputs.files, clock, music.player(),
        options.trace.empty() ? nullptr : &inputs.trace.stream(),
        [&clock] { return clock.now() / 1'000'000; }, &screenClock);
    Watcher watcher(clock, a.atMs * 1'000'000, session.screen(), *inputs.font);
    screenClock.setListener([&watcher](Nanoseconds now) { watcher.follow(now); });
    switch (session.run(&watcher.stop, std::cerr)) {
        case SessionEnd::noAnswer:
            std::cerr << "screen_at: " << options.script
                      << ": the script has no line left for the prompt\n";
            return 2;
        case SessionEnd::fault:
            std::cerr << "screen_at: the game stopped on a fault\n";
            return 1;
        default:
            break;
    }
    if (!watcher.taken()) {
        std::cerr << "screen_at: the game ended before " << a.atMs << " ms\n";
        return 1;
    }
    writePng(options.screenshot, watcher.picture(), kFrameWidth, kFrameHeight);
    if (const std::string problem = closeTrace(options, inputs.trace); !problem.empty()) {
        std::cerr << "screen_at: " << problem << "\n";
        return 2;
    }
    return 0;
}

}  // namespace
}  // namespace velmo

int main(int argc, char** argv) {
    try {
        velmo::Arguments arguments;
        const std::string problem =
            velmo::parseArguments(std::vector<std::string>(argv + 1, argv + argc), arguments);
        if (problem.empty() && velmo::complete(arguments)) return velmo::run(arguments);
        if (!problem.empty()) std::cerr << "screen_at: " << problem << "\n";
        std::cerr << velmo::kUsage << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "screen_at: " << error.what() << "\n";
        return 2;
    }
}
