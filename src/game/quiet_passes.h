// Runs of quiet passes played at once: the passes of a machine without a host in which the
// demonstration's chance draws stop nothing and the reels step as known in advance.
#pragma once

#include <limits>

#include "core/machine.h"

namespace velmo {

// The budget of a loop without a pass limit: a run then goes on until its right reel rests.
inline constexpr long long kEndlessRun = std::numeric_limits<long long>::max();

// Plays the quiet passes that follow and the passes that end their waits, at most `budget` of
// them, and returns how many: while all three reels spin, the passes whose left-stop chance
// fails; while the left slides to rest or rests, those whose centre-stop chance fails or comes
// before the left rests; while the left rests and the centre slides to rest or rests, those
// before the right reel reaches stop 19. Each wait's last pass, the one whose stop control
// acts, is played with what the wait tells of the reels, and the next wait follows, until the
// right reel is stopped and has slid to rest (the right stop takes no number). The machine must
// have no keyboard and no screen, and nothing outside must stop it: a quiet pass only steps the
// generator, the counters and the reels (and, while the centre rests, looks for a pair of 1s),
// and the passes that end the waits pay nothing and start no game.
// A run stops with the right reel at rest, or, for the loop, once it has also begun the pass
// that pays the resting reels (the demonstration's next pass), if the budget holds it: that
// pass's counters' draws and its look for a pair of 1s played, the generator after the counters'
// draws; the caller then pays and plays the rest of that pass.
// (The code for the processor at hand, chosen at start, as for the entries below.)
enum class QuietRunEnd { rightAtRest, payout };
struct QuietRunPlayed {
    long long passes = 0;  // whole passes, the one that pays not among them
    bool payoutBegun = false;
};
using QuietRunSkipper = QuietRunPlayed (*)(Machine& g, long long budget, QuietRunEnd end);
extern QuietRunSkipper skipQuietRun;

// A bare machine's demonstration from pass `pass` on, for its loop without a pass limit: before
// each pass it stops if `stopBeforePass` is set; it plays each game's run to the pass that pays,
// then that pass (payAndPullBareLever), and the next game, as long as the runs reach the payout.
// It ends with the pass the loop plays next, where it looks at nothing more (`takenOver`); or
// before a pass, stopped; or in the pass whose payout runs the medals out.
struct DemonstrationGames {
    enum class End { takenOver, stopped, coinOut };
    long long pass = 0;
    End end = End::takenOver;
};
using DemonstrationGamesPlayer = DemonstrationGames (*)(Machine& g, long long pass,
                                                        const bool* stopBeforePass);
extern DemonstrationGamesPlayer playDemonstrationGames;

// The passes before a machine's next key, played at once (at most `budget`, returning how many)
// where its front end can tell how many key reads bring none (GameEvents::keylessReads) and
// nothing else can act in them: no screen or clock, the demonstration off, no reel sliding to
// rest and no payout due. Each such pass steps the generator, the counters and the spinning reels
// and looks for a pair of 1s on the resting ones.
long long skipKeylessPasses(Machine& g, long long budget);
// The same for a machine with a screen or a clock, whose caller shows and charges those passes.
long long playKeylessPasses(Machine& g, long long budget);

// The code for the widest vectors the processor has (the default), or the plain one; for the
// tests, which play both. Returns whether the widest vectors are in use.
bool useWidestQuietPassVectors(bool widest);

// A run may start only while the right reel spins and, if the left one does, the centre one too.
// Looked at before every pass, so kept inline.
inline bool quietRunMayStart(const Machine& g) {
    const auto& state = g.ReelState;
    return state[3] == 0 && (state[1] != 0 || state[2] == 0);
}

inline long long skipQuietPasses(Machine& g, long long budget) {
    return quietRunMayStart(g) ? skipQuietRun(g, budget, QuietRunEnd::rightAtRest).passes : 0;
}

inline QuietRunPlayed skipQuietPassesToPayout(Machine& g, long long budget) {
    return quietRunMayStart(g) ? skipQuietRun(g, budget, QuietRunEnd::payout) : QuietRunPlayed{};
}

}  // namespace velmo
