// The passes of a machine at rest that shows them: all three reels at rest and paid, the
// demonstration off, the machine waiting for a key. Such a pass only steps the generator and the
// counters, looks for a pair of 1s on the resting reels and redraws the same reel window and lamp,
// so each one charges the program clock alike. Once two in a row have charged alike, the passes
// up to the front end's next key (GameEvents::keylessReads) are played at once: the generator
// and the counters as the passes leave them, the clock charged their time in one go.
#pragma once

#include <atomic>

#include "core/machine.h"
#include "platform/program_clock.h"

namespace velmo {

class RestingPasses {
public:
    // Around every pass the loop plays one by one: they learn what a resting pass charges.
    void before(const Machine& g);
    void after(const Machine& g);

    // Plays at once the resting passes that follow, at most `budget`, and returns how many. While
    // something outside may stop the machine, a call plays at most kStopCheckPasses, so that a
    // stop is seen at the next key read as soon as it comes; a stop already asked for plays none.
    long long skip(Machine& g, long long budget, const std::atomic<bool>* stopRequested);

    static constexpr long long kStopCheckPasses = 1 << 20;

private:
    bool atRest_ = false;  // before the pass
    int reachLamp_ = 0;
    Nanoseconds start_ = 0;
    Nanoseconds cost_ = 0;  // of the last resting pass
    int alike_ = 0;         // resting passes in a row that charged cost_
};

}  // namespace velmo
