// How a program of the game ends, the same for velmorantix and its window program.
#pragma once

#include <functional>

namespace velmo {

// Runs the program's body and gives its exit status: an exception that escapes it is a message
// and exit status 2, never an abort, and what went to standard output must have arrived
// (`simulate > /dev/full` is a failure).
int endOfProgram(const std::function<int()>& body);

}  // namespace velmo
