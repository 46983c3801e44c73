// One machine on its platform services, as both front ends run it: the host put together, the
// script's lines and keys fed in, the trace written, and the end of the program with its fault
// report.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "host_output/system_font.h"
#include "platform/file_services.h"
#include "platform/output_file.h"
#include "platform/program_clock.h"
#include "platform/user_glyphs.h"
#include "session/command_line.h"
#include "session/script.h"

namespace velmo {

class ScreenServices;
class KeyboardBuffer;
class MusicPlayer;

// What a run needs before it starts: the script named by the options (an empty one without
// --script), the data folder (the default one when none is named, created when missing) claimed
// for this program with its files, the font when the run draws the screen, and the trace and
// record files when they are asked for. The folder stays locked for as long as this lives.
struct RunInputs {
    ScriptPlayer script;
    std::filesystem::path folder;
    std::unique_ptr<FileServices> files;
    std::unique_ptr<SystemFont> font;
    OutputFile trace;   // open when --trace names a file
    OutputFile record;  // open when --record names a file
};

// Loads the font a run draws with, the Shinonome fonts' tables built into the program (the
// programs' and the web page's alike); the message when it cannot, or "".
[[nodiscard]] std::string loadRunFont(const Options& options, const UserGlyphTable& glyphs,
                        std::unique_ptr<SystemFont>& font);

// Fills `inputs`; the message to print when something is wrong, or "" when all is well. An
// output named by the options that is one of the data files or the script is refused.
[[nodiscard]] std::string prepareRun(const Options& options, const UserGlyphTable& glyphs, bool drawsScreen,
                       RunInputs& inputs);

// Closes the trace when there is one: "" when every line was written, else the message.
[[nodiscard]] std::string closeTrace(const Options& options, OutputFile& trace);
// The same for the record of the session (--record).
[[nodiscard]] std::string closeRecord(const Options& options, OutputFile& record);

enum class SessionEnd {
    noAnswer,   // no answer came for the menu: nothing was loaded or saved
    quitKey,    // saved and ended by "/" or a request to stop
    coinOut,    // saved and ended by the coin-out ending
    passLimit,  // stopped after --max-passes without saving
    fault,      // ended by a fault, reported
};

class MachineSession {
public:
    // The machine draws on its screen and plays on `music`; `clock` is the program clock both
    // charge. `trace` (may be null) gets the trace lines, stamped by `traceMs`. A watcher of the
    // screen's work gives the screen a clock of its own (`screenClock`) and passes its charges on
    // to `clock`.
    MachineSession(const Options& options, ScriptPlayer script, FileServices& files,
                   ProgramClock& clock, MusicPlayer& music, std::ostream* trace,
                   std::function<long long()> traceMs, ProgramClock* screenClock = nullptr);
    ~MachineSession();
    MachineSession(const MachineSession&) = delete;
    MachineSession& operator=(const MachineSession&) = delete;

    ScreenServices& screen();
    KeyboardBuffer& keyboard();

    // Asked for keys when a line prompt finds the buffer empty and the script has no line left;
    // false when no key will come. Without it the prompt gets no answer.
    void setKeyWait(std::function<bool()> wait);
    // Told at every key read of the main loop, once the script's keys for that pass are in.
    void setPassWatcher(std::function<void(long long pass)> watcher);
    // From then on the record is also saved at the main loop's key read after every game whose
    // payout has ended, before the pass watcher is told, as saveRecordNow saves it: a host that
    // may be ended without notice loses at most the game in play. A save that fails is the
    // game's file fault, as at the quit. A run with a pass limit, which ends without saving,
    // saves nothing on the way either.
    void saveAfterEveryGame();
    // Writes the session to `record` as a script that plays it again: call before run(). A
    // session recorded starts at a time of day of its own (--clock, the script's clock, or the
    // real time of day when it was made) that moves on with the program clock, so its record
    // can give the same time again.
    void recordTo(std::ostream& record);

    // Start-up and the main loop; a fault is reported on the screen and on `err`. After a quit,
    // coin-out or fault the program's end has been done: files closed, graphics switched off.
    SessionEnd run(const std::atomic<bool>* stopRequested, std::ostream& err);

    // From the pass watcher: the record saved as the quit key would save it at this pass, while
    // the game plays on, and the trace so far written out (a host that may be ended without
    // notice keeps the medals so). False before the main loop, when nothing has been loaded.
    bool saveRecordNow();

    // The language the game's texts are drawn in from now on; on the game's thread.
    void setEnglish(bool english);

    // The last pass whose key was read, 0 before the main loop.
    long long lastPass() const;
    // The first pass for which the script still holds keys not yet put in.
    std::optional<long long> nextScriptedPass();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    long long maxPasses_;
};

}  // namespace velmo
