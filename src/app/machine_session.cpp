// The machine both front ends run: its host, its script feeder and trace, and its end.
#include "app/machine_session.h"

#include <iterator>

#include "app/data_folder.h"
#include "app/trace_writer.h"
#include "core/game_events.h"
#include "game/main_loop.h"
#include "game/start_up.h"
#include "platform/day_clock.h"
#include "platform/fault_report.h"
#include "platform/file_services.h"
#include "platform/keyboard.h"
#include "platform/screen_services.h"
#include "platform/shift_jis.h"

namespace velmo {
namespace {

// Types the script's lines at the prompts and puts its keys in at their passes.
class ScriptFeeder : public GameEvents {
public:
    // Keeps a reference to the keyboard buffer, which must outlive the feeder.
    ScriptFeeder(Script script, KeyboardBuffer& keys) : script_(std::move(script)), keys_(keys) {}

    // The next line typed, Enter included; false when the script has no line left.
    bool typeNextLine() {
        if (script_.lines.empty()) return false;
        // An empty script line adds no keys here, so it answers the prompt with Enter alone.
        for (const std::string& key : keysOf(script_.lines.front())) keys_.push(key);
        keys_.push(kEnterKey);
        script_.lines.pop_front();
        return true;
    }

    // Puts in the keys scheduled for exactly this pass, in script order, then calls the watcher.
    // The watcher comes last so that it finds lastPass already updated and the scripted keys
    // already in the buffer.
    void keyReadDue(long long pass) override {
        lastPass_ = pass;
        if (const auto due = script_.keys.find(pass); due != script_.keys.end()) {
            for (const std::string& key : due->second) keys_.push(key);
            // Used entries are removed so that nextScriptedPass can read the next pending pass
            // from the front of the map.
            script_.keys.erase(due);
        }
        if (watcher_) watcher_(pass);
    }
    // The host has room for one event receiver and the feeder holds it, so this and the next two
    // events are passed on to the trace when there is one.
    void settingDrawn(const GameState& g) override {
        if (trace_) trace_->settingDrawn(g);
    }
    void leverPulled(const GameState& g, long long pass) override {
        if (trace_) trace_->leverPulled(g, pass);
    }
    void gamePaid(const GameState& g, const LineEvaluation& lines, int total) override {
        if (trace_) trace_->gamePaid(g, lines, total);
    }

    // The pointer is not owned; the trace must live as long as events can arrive.
    void setTrace(GameEvents* trace) { trace_ = trace; }
    void setWatcher(std::function<void(long long)> watcher) { watcher_ = std::move(watcher); }
    long long lastPass() const { return lastPass_; }
    // The map is ordered by pass, so its first entry is the lowest pass still waiting; nothing is
    // returned once all scripted keys are used.
    std::optional<long long> nextScriptedPass() const {
        if (script_.keys.empty()) return std::nullopt;
        return script_.keys.begin()->first;
    }

private:
    // A typed line arrives as the console's characters: Shift-JIS, one key each.
    static std::vector<std::string> keysOf(const std::string& utf8) {
        std::string text;
        try {
            text = shiftJisFromUtf8(utf8);
        } catch (const std::exception&) {
            // Text that cannot be converted is typed byte for byte as it stands instead of ending
            // the run.
            text = utf8;
        }
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A lead byte and the byte after it form one key; a lead byte at the very end goes in
            // alone. "Aあ" is the bytes 41 82 A0 and gives two keys, "A" and the pair 82 A0.
            const bool pair =
                isShiftJisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
            keys.push_back(text.substr(i, pair ? 2 : 1));
            if (pair) ++i;
        }
        return keys;
    }

    Script script_;
    KeyboardBuffer& keys_;
    GameEvents* trace_ = nullptr;
    std::function<void(long long)> watcher_;
    long long lastPass_ = 0;
};

// Reads the bytes unchanged, so carriage returns reach parseScript, which strips them.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Everything the program does at its end: files closed, the graphics screen switched off.
void endProgram(FileServices& files, ScreenServices& screen) {
    // The fault is caught here so that the graphics are still switched off, and because run also
    // calls this from its own fault handler, where a second fault would escape to the caller.
    try {
        files.closeAll();
    } catch (const Fault&) {
        // A file that cannot be completed at the very end is dropped; the old record stays.
    }
    screen.setGraphicsShown(false);
}

// No script path is not an error: the script stays empty and prompts must be answered by the key
// wait. The caller's script is replaced only when the whole text parsed.
std::string loadScript(const Options& options, Script& script) {
    if (options.script.empty()) return "";
    std::string text;
    if (!readFile(options.script, text)) return "cannot read the script " + options.script;
    ParsedScript parsed = parseScript(text);
    if (!parsed.error.empty()) return options.script + ": " + parsed.error;
    script = std::move(parsed.script);
    return "";
}

std::string openDataFolder(const Options& options, std::filesystem::path& folder) {
    folder = options.dataDir.empty() ? defaultDataFolder() : std::filesystem::path(options.dataDir);
    return prepareDataFolder(folder);
}

// Only a FontError becomes a message; other exceptions pass through to the caller.
std::string loadFont(const Options& options, const UserGlyphTable& glyphs,
                     std::unique_ptr<SystemFont>& font) {
    try {
        font = std::make_unique<SystemFont>(options.fontDir, glyphs);
    } catch (const FontError& error) {
        return error.what();
    }
    return "";
}

std::string openTrace(const Options& options, std::ofstream& trace) {
    if (options.trace.empty()) return "";
    trace.open(options.trace, std::ios::binary | std::ios::trunc);
    return trace ? "" : "cannot write the trace " + options.trace;
}

}  // namespace

// Runs the steps in order and returns the first problem, or an empty string when the run can
// start. The font stays null when no screen is drawn.
std::string prepareRun(const Options& options, const UserGlyphTable& glyphs, bool drawsScreen,
                       RunInputs& inputs) {
    std::string problem = loadScript(options, inputs.script);
    if (problem.empty()) problem = openDataFolder(options, inputs.folder);
    if (problem.empty() && drawsScreen) problem = loadFont(options, glyphs, inputs.font);
    // The trace is opened last because opening empties it: a bad script, folder or font leaves an
    // earlier trace file untouched.
    if (problem.empty()) problem = openTrace(options, inputs.trace);
    return problem;
}

// Everything the session owns, wired together by raw pointers and references. Members are built in
// declaration order, so the keyboard must stand before the feeder that refers to it. The host, the
// feeder's trace pointer and the starved handler all point into this object, so it must stay at
// one address; the session holds it through a unique_ptr for that.
struct MachineSession::Parts {
    Parts(const Options& options, Script script, const std::filesystem::path& dataFolder,
          ProgramClock& clock, MusicPlayer& music, std::ostream* traceOut,
          std::function<long long()> traceMs, ProgramClock* screenClock)
        : screen(screenClock ? *screenClock : clock),
          files(dataFolder),
          traceStream(traceOut),
          feeder(std::move(script), keys) {
        // Without a stream no trace writer exists, and the feeder's trace pointer stays null.
        if (traceOut) {
            trace.emplace(*traceOut, std::move(traceMs));
            feeder.setTrace(&*trace);
        }
        if (options.clock) virtualDay = std::make_unique<VirtualDayClock>(*options.clock, clock);
        // When the keyboard runs empty, the script's next line is tried first and the key wait
        // only after the script is used up; with neither, the answer is false. keyWait is looked
        // up at each call, so it can be set after construction.
        keys.setStarvedHandler([this] { return feeder.typeNextLine() || (keyWait && keyWait()); });
        // The cast is needed because the two day clocks are different types and the conditional
        // needs one common pointer type.
        g.host = Host{&screen,
                      &music,
                      &keys,
                      &files,
                      virtualDay ? static_cast<DayClock*>(virtualDay.get()) : &realDay,
                      &clock,
                      &feeder};
    }

    ScreenServices screen;
    KeyboardBuffer keys;
    FileServices files;
    RealDayClock realDay;
    std::unique_ptr<VirtualDayClock> virtualDay;
    std::optional<TraceWriter> trace;
    std::ostream* traceStream;
    ScriptFeeder feeder;
    std::function<bool()> keyWait;
    GameState g;
};

MachineSession::MachineSession(const Options& options, Script script,
                               const std::filesystem::path& dataFolder, ProgramClock& clock,
                               MusicPlayer& music, std::ostream* trace,
                               std::function<long long()> traceMs, ProgramClock* screenClock)
    : parts_(std::make_unique<Parts>(options, std::move(script), dataFolder, clock, music, trace,
                                     std::move(traceMs), screenClock)),
      maxPasses_(options.maxPasses) {}

MachineSession::~MachineSession() = default;

ScreenServices& MachineSession::screen() {
    return parts_->screen;
}
KeyboardBuffer& MachineSession::keyboard() {
    return parts_->keys;
}

void MachineSession::setKeyWait(std::function<bool()> wait) {
    parts_->keyWait = std::move(wait);
}

void MachineSession::setPassWatcher(std::function<void(long long)> watcher) {
    parts_->feeder.setWatcher(std::move(watcher));
}

long long MachineSession::lastPass() const {
    return parts_->feeder.lastPass();
}

std::optional<long long> MachineSession::nextScriptedPass() const {
    return parts_->feeder.nextScriptedPass();
}

// Runs start-up and then the main loop, and translates how they finished into a SessionEnd. Only
// faults are caught; other exceptions leave this method.
SessionEnd MachineSession::run(const std::atomic<bool>* stopRequested, std::ostream& err) {
    Parts& p = *parts_;
    SessionEnd end = SessionEnd::fault;
    try {
        if (startUp(p.g) == StartUpResult::noAnswer) {
            end = SessionEnd::noAnswer;
        } else {
            switch (runMainLoop(p.g, LoopLimits{maxPasses_, stopRequested})) {
                case ProgramEnd::quitKey:
                    end = SessionEnd::quitKey;
                    break;
                case ProgramEnd::coinOut:
                    end = SessionEnd::coinOut;
                    break;
                case ProgramEnd::passLimit:
                    end = SessionEnd::passLimit;
                    break;
            }
            // A pass limit cuts the run off from outside, so the program's own ending is skipped
            // and the graphics screen keeps its state for whoever reads it afterwards. A missing
            // answer at start-up skips it too.
            if (end != SessionEnd::passLimit) endProgram(p.files, p.screen);
        }
    } catch (const Fault& fault) {
        // The report is made before endProgram switches the graphics screen off.
        showFaultReport(&p.screen, fault, err);
        endProgram(p.files, p.screen);
        end = SessionEnd::fault;
    }
    // Placed after the try so that lines written before a fault are flushed as well.
    if (p.traceStream) p.traceStream->flush();
    return end;
}

}  // namespace velmo
