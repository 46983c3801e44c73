// The main loop: one pass is one reel step, from the random counters to the keys.
#pragma once

#include <atomic>
#include <string>

#include "core/machine.h"

namespace velmo {

enum class ProgramEnd { quitKey, coinOut, passLimit };

struct LoopLimits {
    // After this many passes the loop stops without saving, as if the power were cut; 0 = never.
    long long maxPasses = 0;
    // A request from outside to end the program (a signal, the window's close button): it acts
    // as the key "/" at the next key read.
    const std::atomic<bool>* stopRequested = nullptr;
    // Looked at before every pass: once it is true the loop stops there, as at the pass limit. A
    // front end that counts games from the events (the simulator) sets it.
    const bool* stopBeforePass = nullptr;
    // A machine without keyboard, screen or clock plays each run of quiet passes at once, and one
    // whose front end can tell when no key comes the passes before its next key (see
    // quiet_passes.h); the same games, pass for pass. Off, it plays every pass one by one.
    bool skipQuietPasses = true;
};

// Runs passes until the program ends.
ProgramEnd runMainLoop(Machine& g, const LoopLimits& limits);

// One pass, numbered from 1; returns true when the program ends, with the reason in `end`.
bool runPass(Machine& g, long long pass, const LoopLimits& limits, ProgramEnd& end);

}  // namespace velmo
