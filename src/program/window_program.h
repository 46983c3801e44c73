// The window is a program of its own, velmorantix-window, so that the commands without a window
// start without loading SDL2 and the libraries it brings (audio, D-Bus, X11). velmorantix hands
// a game in a window over to it by exec, in the same process: the same arguments, environment,
// standard streams and signals, and its exit status is the program's.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmo {

// Where the window program is looked for, in order, for the program at `programPath`: beside it
// (the build folder, or an install that keeps both together), then the install's folder of
// programs that only other programs run (`installed`, relative to the program's folder).
std::vector<std::string> windowProgramPlaces(const std::string& programPath,
                                             const std::string& installed);

// Replaces this process with the window program, given `argv` from the program's own argv[1]
// on. Returns only when that fails: then it has said why on `err` and the status is 2.
int startWindowProgram(char** argv, std::ostream& err);

}  // namespace velmo
