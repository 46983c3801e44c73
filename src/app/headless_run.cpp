// The headless front end: builds one machine on the platform services, feeds it the script and
// writes the trace, the screenshot and the beeper's sound.
#include "app/headless_run.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "app/data_folder.h"
#include "app/script.h"
#include "app/trace_writer.h"
#include "game/game_events.h"
#include "game/main_loop.h"
#include "game/start_up.h"
#include "platform/beeper_recording.h"
#include "platform/compositor.h"
#include "platform/fault_report.h"
#include "platform/file_services.h"
#include "platform/headless_music.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"
#include "platform/screen_services.h"
#include "platform/shift_jis.h"
#include "platform/system_font.h"
#include "platform/user_glyphs.h"
#include "platform/wav_writer.h"

namespace velmo {
namespace {

constexpr int kAudioSampleRate = 22050;

// Types the script's lines at the prompts and puts its keys in at their passes.
class ScriptFeeder : public GameEvents {
public:
    ScriptFeeder(Script script, KeyboardBuffer& keys, GameEvents* trace)
        : script_(std::move(script)), keys_(keys), trace_(trace) {}

    // The next line typed, Enter included; false when the script has no line left.
    bool typeNextLine() {
        if (script_.lines.empty()) return false;
        for (const std::string& key : keysOf(script_.lines.front())) keys_.push(key);
        keys_.push(kEnterKey);
        script_.lines.pop_front();
        return true;
    }

    void keyReadDue(long long pass) override {
        const auto due = script_.keys.find(pass);
        if (due == script_.keys.end()) return;
        for (const std::string& key : due->second) keys_.push(key);
        script_.keys.erase(due);
    }
    void settingDrawn(const GameState& g) override {
        if (trace_) trace_->settingDrawn(g);
    }
    void leverPulled(const GameState& g, long long pass) override {
        if (trace_) trace_->leverPulled(g, pass);
    }
    void gamePaid(const GameState& g, const LineEvaluation& lines, int total) override {
        if (trace_) trace_->gamePaid(g, lines, total);
    }

private:
    // A typed line arrives as the console's characters: Shift-JIS, one key each.
    static std::vector<std::string> keysOf(const std::string& utf8) {
        std::string text;
        try {
            text = shiftJisFromUtf8(utf8);
        } catch (const std::exception&) {
            text = utf8;
        }
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool pair = isShiftJisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
            keys.push_back(text.substr(i, pair ? 2 : 1));
            if (pair) ++i;
        }
        return keys;
    }

    Script script_;
    KeyboardBuffer& keys_;
    GameEvents* trace_;
};

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Everything the program does at its end: files closed, the graphics screen switched off.
void endProgram(FileServices& files, ScreenServices& screen) {
    try {
        files.closeAll();
    } catch (const Fault&) {
        // A file that cannot be completed at the very end is dropped; the old record stays.
    }
    screen.setGraphicsShown(false);
}

}  // namespace

int runHeadless(const Options& options, std::ostream& err, const std::atomic<bool>* stopRequested,
                const UserGlyphTable& glyphs) {
    std::string scriptText;
    if (!readFile(options.script, scriptText)) {
        err << "velmorantix: cannot read the script " << options.script << "\n";
        return 2;
    }
    ParsedScript parsed = parseScript(scriptText);
    if (!parsed.error.empty()) {
        err << "velmorantix: " << options.script << ": " << parsed.error << "\n";
        return 2;
    }
    const std::filesystem::path folder = options.dataDir.empty() ? defaultDataFolder() : std::filesystem::path(options.dataDir);
    if (const std::string problem = prepareDataFolder(folder); !problem.empty()) {
        err << "velmorantix: " << problem << "\n";
        return 2;
    }
    std::unique_ptr<SystemFont> font;
    if (!options.screenshot.empty()) {
        try {
            font = std::make_unique<SystemFont>(options.fontDir, glyphs);
        } catch (const FontError& error) {
            err << "velmorantix: " << error.what() << "\n";
            return 2;
        }
    }
    std::ofstream traceFile;
    if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            err << "velmorantix: cannot write the trace " << options.trace << "\n";
            return 2;
        }
    }

    ProgramClock clock;
    HeadlessMusic music(clock);
    BeeperRecording recording;
    if (!options.audioOut.empty()) music.attachRecording(&recording);
    ScreenServices screen(clock);
    KeyboardBuffer keys;
    FileServices files(folder);
    RealDayClock realDay;
    std::unique_ptr<VirtualDayClock> virtualDay;
    if (options.clock) virtualDay = std::make_unique<VirtualDayClock>(*options.clock, clock);
    TraceWriter trace(traceFile, [&clock] { return clock.now() / 1'000'000; });
    ScriptFeeder feeder(std::move(parsed.script), keys, options.trace.empty() ? nullptr : &trace);
    keys.setStarvedHandler([&feeder] { return feeder.typeNextLine(); });

    GameState g;
    g.host = Host{&screen, &music.player(), &keys, &files,
                  virtualDay ? static_cast<DayClock*>(virtualDay.get()) : &realDay, &clock, &feeder};
    int status = 0;
    try {
        if (startUp(g) == StartUpResult::noAnswer) {
            err << "velmorantix: " << options.script << ": the script has no line left for the prompt\n";
            status = 2;
        } else {
            const ProgramEnd end = runMainLoop(g, LoopLimits{options.maxPasses, stopRequested});
            if (end != ProgramEnd::passLimit) endProgram(files, screen);
        }
    } catch (const Fault& fault) {
        showFaultReport(&screen, fault, err);
        endProgram(files, screen);
        status = 1;
    }
    traceFile.flush();

    if (font) {
        std::vector<std::uint32_t> picture(640 * 400);
        composeScreen(screen, *font, true, picture.data());
        try {
            writePng(options.screenshot, picture.data(), 640, 400);
        } catch (const std::exception& error) {
            err << "velmorantix: " << error.what() << "\n";
            if (status == 0) status = 2;
        }
    }
    if (!options.audioOut.empty()) {
        try {
            WavWriter wav(options.audioOut, kAudioSampleRate);
            recording.renderTo([&wav](const std::int16_t* samples, std::size_t count) { wav.append(samples, count); },
                               kAudioSampleRate);
            wav.finish();
        } catch (const std::exception& error) {
            err << "velmorantix: " << error.what() << "\n";
            if (status == 0) status = 2;
        }
    }
    return status;
}

}  // namespace velmo
