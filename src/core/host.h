// The services one machine runs on, and the rule for a machine that has none of them.
#pragma once

#include "core/text_translations.h"

namespace velmo {

class ScreenServices;
class MusicPlayer;
class KeyboardBuffer;
class FileServices;
class DayClock;
class ProgramClock;
class GameEvents;

// The game reaches screen, keys, clocks, files and music only through these. A front end (the
// headless run, the window) fills all six services; a simulated machine leaves all six null and
// plays on without showing, sounding, waiting or saving anything. `events` is independent of both:
// any machine may have a watcher or none.
//
// Who checks for null:
// - screen: the short forms of core/screen_calls.h check on every call. A display that does
//   more than one call (cabinet, lamps, panel, reel window, payout flashes) also returns at its
//   top when there is no screen, so a simulated machine does not even build the texts.
// - clock: waitCounts() checks; a machine without a clock spends no program time.
// - music: the cues of sound/sound_cues.h check (playCue, queuedNotes, ringBell).
// - files: the saved record's functions in record/saved_record.h check; without files nothing
//   is read or written and the record stays as it is in the state.
// - keyboard: the main loop's key read checks; a machine without a keyboard never has a key.
// - events: every caller checks, at the moment it reports.
// - Start-up's menu and power-on (game/start_up.h) use screen, keyboard, files and dayClock
//   without a check: only a front end calls them, and it always gives the full host.
//
// The main loop and the payout keep a fast path for a machine with no screen, keyboard, clock or
// music at all (the simulator): they test for it once and skip whole steps, where the guarded
// helpers would each test again. Everything outside that fast path goes through the helpers.
struct Host {
    ScreenServices* screen = nullptr;
    MusicPlayer* music = nullptr;
    KeyboardBuffer* keyboard = nullptr;
    FileServices* files = nullptr;
    DayClock* dayClock = nullptr;
    ProgramClock* clock = nullptr;
    GameEvents* events = nullptr;
    // The language of the game's texts on the screen; English fills the same cells.
    TextLanguage language = TextLanguage::japanese;
};

}  // namespace velmo
