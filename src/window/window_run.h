// The window front end: the game played in a window with the beeper on the audio device and
// the keyboard, at the real machine's pace.
#pragma once

#include <atomic>
#include <ostream>

#include "platform/user_glyphs.h"
#include "session/command_line.h"

namespace velmo {

// Runs the game as the options say until it has ended and its last screen has been left, or
// the window has been closed; returns the exit status (0 ended normally, 1 after a fault
// report, 2 for a bad script or a window, font or file that cannot be used). Messages go to
// `err`; `stopRequested` (set by a signal) acts as the window's close button; `glyphs` draw
// the user-defined characters.
int runWindow(const Options& options, std::ostream& err, const std::atomic<bool>* stopRequested,
              const UserGlyphTable& glyphs);

}  // namespace velmo
