// The game on the page: one machine switched on, played at the real machine's pace against the
// browser's clock, its picture in the canvas, its beeper in the page's audio and its record kept
// by the page; or, for a scripted check, at full speed as a headless run plays it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "session/command_line.h"
#include "session/machine_session.h"

namespace velmo {

struct PageSettings {
    Options options;
    // At the real machine's pace; otherwise as fast as the browser allows.
    bool paced = true;
    // The page's settings left out, said over the first session's start.
    std::vector<std::string> ignored;
};

// Runs one session of the machine until it ends, tells the page how it ended, and keeps its last
// screen in the canvas until the player leaves it (not after a scripted run's last pass);
// messages go to `err`. The volume the player set is kept in `settings` for the next session.
SessionEnd runPageSession(PageSettings& settings, std::ostream& err);

// The name of an end, as the page shows it and its tests read it.
const char* sessionEndName(SessionEnd end);

}  // namespace velmo
