// The machine both front ends run: its host, its script feeder and trace, and its end.
#include "session/machine_session.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/game_events.h"
#include "core/machine.h"
#include "core/text_translations.h"
#include "game/main_loop.h"
#include "game/start_up.h"
#include "platform/day_clock.h"
#include "platform/fault_report.h"
#include "platform/file_services.h"
#include "platform/keyboard.h"
#include "platform/screen_services.h"
#include "platform/shift_jis.h"
#include "platform/shown_text.h"
#include "record/saved_record.h"
#include "session/data_folder.h"
#include "session/session_record.h"
#include "session/trace_writer.h"

namespace velmo {
namespace {

// Types the script's lines at the prompts, a key each time the prompt wants one, and puts its
// keys in at their passes. A headless run whose script has run out, with the demonstration off
// and no pass limit, would wait for keys for ever: it ends there as at a pass limit. Where the
// script is the only source of keys, it tells the loop how many passes come before its next key.
class ScriptFeeder : public GameEvents {
public:
    ScriptFeeder(ScriptPlayer script, KeyboardBuffer& keys, bool endWhenRunOut, bool onlyKeys)
        : script_(std::move(script)),
          keys_(keys),
          endWhenRunOut_(endWhenRunOut),
          onlyKeys_(onlyKeys) {}

    // The next key of the line being typed, Enter at its end; false when the script has no
    // line left.
    bool typeNextKey() {
        if (!typing_) {
            const std::optional<std::string> line = script_.nextLine();
            if (!line) return false;
            typing_.emplace(keysOf(*line));
        }
        if (typing_->empty()) {
            keys_.push(kEnterKey);
            typing_.reset();
        } else {
            keys_.push(std::move(typing_->front()));
            typing_->pop_front();
        }
        return true;
    }

    void keyReadDue(long long pass) override {
        lastPass_ = pass;
        script_.keysUpTo(pass, [this](const std::string& key) { keys_.push(key); });
        if (endWhenRunOut_ && game_ && waitsForAKey(*game_) && keys_.empty() &&
            !script_.nextKeyPass()) {
            ranOut_ = true;
        }
        if (watcher_) watcher_(pass);
    }
    long long keylessReads(const GameState&, long long most) override {
        if (!onlyKeys_ || watcher_ || !keys_.empty()) return 0;
        // With no key left the run ends at its next key read, which must be made.
        if (endWhenRunOut_ && !script_.nextKeyPass()) return 0;
        const long long passes = script_.keylessPassesAfter(lastPass_, most);
        lastPass_ += passes;
        return passes;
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

    void setTrace(GameEvents* trace) { trace_ = trace; }
    void setGame(const GameState* game) { game_ = game; }
    // Looked at by the main loop before every pass.
    const bool* ranOut() const { return &ranOut_; }
    void setWatcher(std::function<void(long long)> watcher) { watcher_ = std::move(watcher); }
    long long lastPass() const { return lastPass_; }
    std::optional<long long> nextScriptedPass() { return script_.nextKeyPass(); }

private:
    // Nothing more happens without a key: the demonstration is off, and a reel spins waiting
    // for its stop, or the game has been paid and the machine waits for the lever.
    static bool waitsForAKey(const GameState& g) {
        if (g.AutoDemo != 0) return false;
        bool stopped = g.PayoutDone == 1;
        for (int r = 1; r <= kReels; ++r) {
            if (g.ReelState[r] == 0) return true;
            stopped = stopped && g.ReelState[r] == 1;
        }
        return stopped;
    }

    // A typed line arrives as the console's characters: Shift-JIS, one key each.
    static std::deque<std::string> keysOf(const std::string& utf8) {
        std::string text;
        try {
            text = shiftJisFromUtf8(utf8);
        } catch (const std::exception&) {
            text = utf8;
        }
        std::deque<std::string> keys;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool pair =
                isShiftJisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
            keys.push_back(text.substr(i, pair ? 2 : 1));
            if (pair) ++i;
        }
        return keys;
    }

    ScriptPlayer script_;
    KeyboardBuffer& keys_;
    bool endWhenRunOut_;
    bool onlyKeys_;
    std::optional<std::deque<std::string>> typing_;  // the line being typed, keys still to come
    const GameState* game_ = nullptr;
    bool ranOut_ = false;
    GameEvents* trace_ = nullptr;
    std::function<void(long long)> watcher_;
    long long lastPass_ = 0;
};

// Set, a headless run plays every pass one by one, as the tests' measure of the passes it
// otherwise plays at once.
constexpr const char* kEveryPassVariable = "VELMORANTIX_EVERY_PASS";

// Everything the program does at its end: files closed, the graphics screen switched off.
void endProgram(FileServices& files, ScreenServices& screen) {
    try {
        files.closeAll();
    } catch (const Fault&) {
        // A file that cannot be completed at the very end is dropped; the old record stays.
    }
    screen.setGraphicsShown(false);
}

std::string loadScript(const Options& options, ScriptPlayer& script) {
    if (options.script.empty()) return "";
    std::string problem;
    const auto source = ScriptSource::open(options.script, problem);
    if (!source) return problem;
    std::optional<TimeOfDay> clock;
    if (problem = checkScript(source, &clock); !problem.empty()) {
        return problem.starts_with("script line ")
                   ? shownText(options.script) + ": " + problem
                   : "cannot read the script " + shownText(options.script) + ": " + problem;
    }
    script = ScriptPlayer(source);
    script.setClock(clock);
    return "";
}

std::string openDataFolder(const Options& options, RunInputs& inputs) {
    std::string problem;
    inputs.folder = options.dataDir.empty() ? defaultDataFolder(problem)
                                            : std::filesystem::path(options.dataDir);
    if (problem.empty()) problem = prepareDataFolder(inputs.folder);
    if (!problem.empty()) return problem;
    inputs.files = std::make_unique<FileServices>(inputs.folder);
    bool busy = false;
    return inputs.files->claimFolder(kSavedRecordFile, kBonusLogFile, busy);
}

// The same file: the same path once made absolute, or the same device and inode.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::absolute(a, error).lexically_normal() ==
        std::filesystem::absolute(b, error).lexically_normal())
        return true;
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// An output file must not overwrite what the run reads or keeps.
[[nodiscard]] std::string checkOutputs(const Options& options, const std::filesystem::path& folder) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--trace", &options.trace},
        {"--screenshot", &options.screenshot},
        {"--audio-out", &options.audioOut},
        {"--record", &options.record}};
    std::vector<std::filesystem::path> kept = {folder / kSavedRecordFile, folder / kBonusLogFile,
                                               folder / FileServices::kLockFile};
    if (!options.script.empty()) kept.emplace_back(options.script);
    for (const auto& [name, path] : outputs) {
        if (path->empty()) continue;
        for (const std::filesystem::path& input : kept) {
            if (sameFile(*path, input)) {
                return std::string(name) + " " + *path + " is " + input.string() +
                       ", which the run must not overwrite";
            }
        }
    }
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
            if (!outputs[i].second->empty() && !outputs[j].second->empty() &&
                sameFile(*outputs[i].second, *outputs[j].second))
                return std::string(outputs[i].first) + " and " + outputs[j].first +
                       " name the same file " + *outputs[i].second;
        }
    }
    return "";
}

// The session script --record writes, as its messages name it: "record" alone would be the
// saved record, VELCOIN.DAT.
std::string sessionScriptProblem(const Options& options, const std::string& problem) {
    return problem.empty()
               ? ""
               : "cannot write the session script " + shownText(options.record) + ": " + problem;
}

// A session script is new unless --force is given: a regular file of that name is the player's
// (an earlier session, a script written by hand) and is not replaced unasked. Devices and FIFOs
// (/dev/stdout, a pipe) are written as they are.
std::string openRecord(const Options& options, OutputFile& record) {
    if (options.record.empty()) return "";
    struct stat old {};
    if (!options.force && ::lstat(options.record.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        return shownText(options.record) + " exists; give --force to replace it";
    const OutputPlace place = options.force ? OutputPlace::replace : OutputPlace::fresh;
    return sessionScriptProblem(options, record.open(options.record, place));
}

// The time of day a run starts at: the command line's, else the script's; a recorded run
// without either takes the real time of day once and moves on from it with the program clock.
std::optional<TimeOfDay> startTime(const Options& options, const ScriptPlayer& script) {
    if (options.clock) return options.clock;
    if (script.clock()) return script.clock();
    if (!options.record.empty()) return RealDayClock().now();
    return std::nullopt;
}

std::string openTrace(const Options& options, OutputFile& trace) {
    if (options.trace.empty()) return "";
    const std::string problem = trace.open(options.trace);
    return problem.empty() ? "" : "cannot write the trace " + options.trace + ": " + problem;
}

}  // namespace

std::string prepareRun(const Options& options, const UserGlyphTable& glyphs, bool drawsScreen,
                       RunInputs& inputs) {
    std::string problem = loadScript(options, inputs.script);
    if (problem.empty()) problem = openDataFolder(options, inputs);
    if (problem.empty()) problem = checkOutputs(options, inputs.folder);
    if (problem.empty() && drawsScreen) problem = loadRunFont(options, glyphs, inputs.font);
    if (problem.empty()) problem = openTrace(options, inputs.trace);
    if (problem.empty()) problem = openRecord(options, inputs.record);
    return problem;
}

std::string closeTrace(const Options& options, OutputFile& trace) {
    if (!trace.isOpen()) return "";
    const std::string problem = trace.close();
    return problem.empty() ? "" : "cannot write the trace " + options.trace + ": " + problem;
}

std::string closeRecord(const Options& options, OutputFile& record) {
    if (!record.isOpen()) return "";
    return sessionScriptProblem(options, record.close());
}

struct MachineSession::Parts {
    Parts(const Options& options, ScriptPlayer script, FileServices& dataFiles, ProgramClock& clock,
          MusicPlayer& music, std::ostream* traceOut, std::function<long long()> traceMs,
          ProgramClock* screenClock)
        : screen(screenClock ? *screenClock : clock),
          files(dataFiles),
          traceStream(traceOut),
          start(startTime(options, script)),
          feeder(std::move(script), keys, options.headless && options.maxPasses == 0,
                 options.headless && !std::getenv(kEveryPassVariable)) {
        if (start) virtualDay = std::make_unique<VirtualDayClock>(*start, clock);
        if (traceOut) {
            trace.emplace(*traceOut, std::move(traceMs), dayClock());
            feeder.setTrace(&*trace);
        }
        keys.setStarvedHandler([this] { return feeder.typeNextKey() || (keyWait && keyWait()); });
        feeder.setGame(&g);
        g.host = Host{&screen, &music, &keys, &files, dayClock(), &clock, &feeder};
        if (options.english) g.host.language = TextLanguage::english;
    }

    ScreenServices screen;
    KeyboardBuffer keys;
    FileServices& files;
    RealDayClock realDay;
    std::unique_ptr<VirtualDayClock> virtualDay;
    std::optional<TraceWriter> trace;
    std::ostream* traceStream;
    std::optional<TimeOfDay> start;
    ScriptFeeder feeder;
    std::optional<SessionRecord> record;
    std::function<bool()> keyWait;
    std::function<void(long long)> watcher;
    bool saveEachGame = false;
    // The payout flag at the last key read: start-up leaves it set, as after a game paid.
    int16 payoutSeen = 1;
    Machine g;

    DayClock* dayClock() {
        return virtualDay ? static_cast<DayClock*>(virtualDay.get()) : &realDay;
    }

    // At every key read. The pass that pays a game sets its payout flag before its key read, so
    // a flag found set that was clear at the read before means a payout has ended since.
    void passRead(long long pass) {
        if (saveEachGame) {
            const bool paid = g.PayoutDone == 1 && payoutSeen == 0;
            payoutSeen = g.PayoutDone;
            if (paid) saveNow();
        }
        if (watcher) watcher(pass);
    }

    // Watched only when asked, since a run nobody watches may play its keyless passes at once.
    void watchPasses() {
        feeder.setWatcher([this](long long pass) { passRead(pass); });
    }

    void saveNow() {
        keepSavedRecord(g);
        if (traceStream) traceStream->flush();
    }
};

MachineSession::MachineSession(const Options& options, ScriptPlayer script, FileServices& files,
                               ProgramClock& clock, MusicPlayer& music, std::ostream* trace,
                               std::function<long long()> traceMs, ProgramClock* screenClock)
    : parts_(std::make_unique<Parts>(options, std::move(script), files, clock, music, trace,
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
    parts_->watcher = std::move(watcher);
    parts_->watchPasses();
}

void MachineSession::setEnglish(bool english) {
    parts_->g.host.language = english ? TextLanguage::english : TextLanguage::japanese;
}

void MachineSession::saveAfterEveryGame() {
    parts_->saveEachGame = maxPasses_ == 0;
    parts_->watchPasses();
}

void MachineSession::recordTo(std::ostream& record) {
    Parts& p = *parts_;
    p.record.emplace(record, p.start.value_or(TimeOfDay{}));
    p.keys.setTakenWatcher(
        [&p](const std::string& key) { p.record->taken(key, p.feeder.lastPass()); });
}

bool MachineSession::saveRecordNow() {
    if (parts_->feeder.lastPass() == 0) return false;
    parts_->saveNow();
    return true;
}

long long MachineSession::lastPass() const {
    return parts_->feeder.lastPass();
}

std::optional<long long> MachineSession::nextScriptedPass() {
    return parts_->feeder.nextScriptedPass();
}

SessionEnd MachineSession::run(const std::atomic<bool>* stopRequested, std::ostream& err) {
    Parts& p = *parts_;
    SessionEnd end = SessionEnd::fault;
    try {
        if (startUp(p.g) == StartUpResult::noAnswer) {
            end = SessionEnd::noAnswer;
        } else {
            switch (runMainLoop(p.g, LoopLimits{maxPasses_, stopRequested, p.feeder.ranOut()})) {
                case ProgramEnd::quitKey:
                    end = SessionEnd::quitKey;
                    // A stop asked for from outside is the quit key at the pass that saw it.
                    if (p.record && stopRequested && stopRequested->load()) {
                        p.record->taken("/", p.feeder.lastPass() + 1);
                    }
                    break;
                case ProgramEnd::coinOut:
                    end = SessionEnd::coinOut;
                    break;
                case ProgramEnd::passLimit:
                    end = SessionEnd::passLimit;
                    break;
            }
            if (end != SessionEnd::passLimit) endProgram(p.files, p.screen);
        }
    } catch (const Fault& fault) {
        const std::string_view message = faultMessage(fault.code());
        showFaultReport(
            &p.screen, fault, err,
            p.g.host.language == TextLanguage::english ? englishFaultMessage(message) : message);
        endProgram(p.files, p.screen);
        end = SessionEnd::fault;
    }
    if (p.traceStream) p.traceStream->flush();
    return end;
}

}  // namespace velmo
