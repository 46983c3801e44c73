// The headless run: the whole game on a virtual program clock, keys from a script.
#pragma once

#include <atomic>
#include <ostream>

#include "platform/user_glyphs.h"
#include "session/command_line.h"

namespace velmo {

// Runs the game as the options say; returns the exit status (0 ended normally, 1 after a fault
// report, 2 for a bad script or setup). Messages go to `err`; `glyphs` draw the user-defined
// characters in the screenshot.
int runHeadless(const Options& options, std::ostream& err, const std::atomic<bool>* stopRequested,
                const UserGlyphTable& glyphs);

}  // namespace velmo
