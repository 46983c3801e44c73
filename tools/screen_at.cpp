// screen_at: runs the game headless, as velmorantix --headless does, and saves the screen as it is
// at a given moment of program time, even in the middle of a pass (a payout with its marquee).
//
//   screen_at --script FILE --data-dir DIR --clock HH:MM:SS.hh --at-ms T --screenshot OUT.png
//
// It only watches: the screen charges its own clock, which hands every charge on to the game's
// program clock unchanged, so the game runs exactly as it does in a headless run. After the
// picture is taken the game is told to stop, as on Ctrl-C, and ends by its quit path.
#include <atomic>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "core/game_events.h"
#include "core/game_state.h"
#include "display/glyph_artwork.h"
#include "game/main_loop.h"
#include "game/start_up.h"
#include "host_output/compositor.h"
#include "host_output/headless_music.h"
#include "host_output/png_writer.h"
#include "host_output/system_font.h"
#include "platform/day_clock.h"
#include "platform/fault.h"
#include "platform/file_services.h"
#include "platform/keyboard.h"
#include "platform/screen_services.h"

namespace velmo {
namespace {

struct Arguments {
    std::string script, dataDir, screenshot;
    std::optional<TimeOfDay> clock;
    long long atMs = -1;
};

std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--script")
            a.script = value;
        else if (name == "--data-dir")
            a.dataDir = value;
        else if (name == "--screenshot")
            a.screenshot = value;
        else if (name == "--clock")
            a.clock = parseTimeOfDay(value);
        else if (name == "--at-ms")
            a.atMs = std::stoll(value);
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || a.script.empty() || a.dataDir.empty() || a.screenshot.empty() ||
        !a.clock || a.atMs < 0) {
        return std::nullopt;
    }
    return a;
}

// Puts the script's keys in at their passes and types its lines at the prompts.
class ScriptKeys : public GameEvents {
public:
    ScriptKeys(Script script, KeyboardBuffer& keys) : script_(std::move(script)), keys_(keys) {}

    // The menu answers are plain digits, one key a character.
    bool typeNextLine() {
        if (script_.lines.empty()) return false;
        for (char c : script_.lines.front()) keys_.push(std::string(1, c));
        keys_.push(kEnterKey);
        script_.lines.pop_front();
        return true;
    }
    void keyReadDue(long long pass) override {
        const auto due = script_.keys.find(pass);
        if (due == script_.keys.end()) return;
        for (const std::string& key : due->second) keys_.push(key);
    }

private:
    Script script_;
    KeyboardBuffer& keys_;
};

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
    std::ifstream in(a.script, std::ios::binary);
    const ParsedScript parsed = parseScript(std::string(std::istreambuf_iterator<char>(in), {}));
    if (!in || !parsed.error.empty()) {
        std::cerr << "screen_at: cannot use the script " << a.script << " " << parsed.error << "\n";
        return 2;
    }
    const SystemFont font(gameGlyphs());
    ProgramClock clock;
    HeadlessMusic music(clock);
    ProgramClock screenClock;
    ScreenServices screen(screenClock);
    Watcher watcher(clock, a.atMs * 1'000'000, screen, font);
    screenClock.setListener([&watcher](Nanoseconds now) { watcher.follow(now); });
    KeyboardBuffer keys;
    FileServices files(a.dataDir);
    VirtualDayClock day(*a.clock, clock);
    ScriptKeys feeder(parsed.script, keys);
    keys.setStarvedHandler([&feeder] { return feeder.typeNextLine(); });

    GameState g;
    g.host = Host{&screen, &music.player(), &keys, &files, &day, &clock, &feeder};
    try {
        if (startUp(g) == StartUpResult::noAnswer) return 2;
        runMainLoop(g, LoopLimits{0, &watcher.stop});
    } catch (const Fault&) {
        std::cerr << "screen_at: the game stopped on a fault\n";
        return 1;
    }
    if (!watcher.taken()) {
        std::cerr << "screen_at: the game ended before " << a.atMs << " ms\n";
        return 1;
    }
    writePng(a.screenshot, watcher.picture(), kFrameWidth, kFrameHeight);
    return 0;
}

}  // namespace
}  // namespace velmo

int main(int argc, char** argv) {
    try {
        const auto arguments = velmo::parseArguments(argc, argv);
        if (arguments) return velmo::run(*arguments);
        std::cerr << "usage: screen_at --script FILE --data-dir DIR --clock HH:MM:SS.hh "
                     "--at-ms T --screenshot OUT.png\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "screen_at: " << error.what() << "\n";
        return 2;
    }
}
