// The pass of a bare machine in the demonstration that pays its resting reels and pulls the
// lever for the next game: shared by the main loop and the run code, which plays a day's games
// one after the other.
#pragma once

#include "core/game_events.h"
#include "core/machine.h"
#include "lottery/flag_lottery.h"
#include "payout/payout_delivery.h"
#include "platform/random.h"

namespace velmo {

// The lever's steps that a screen does not show: lamp out, the bet, reels spinning, flags.
inline void pullBareLever(Machine& g, long long pass) {
    g.ReachLamp = 0;
    placeBet(g);
    g.ReelState[1] = g.ReelState[2] = g.ReelState[3] = 0;
    drawFlags(g);
    g.PayoutDone = 0;
    ++g.GamesSinceBonus;
    if (g.host.events && g.host.events->hearsLever()) g.host.events->leverPulled(g, pass);
}

// That pass once its counters have stepped and its look for a pair of 1s is taken: the payout,
// then the chance draws, which stop nothing (none of the reels spins), and the lever, which sets
// all three spinning after the right reel's test. Returns true when the medals run out in the
// payout, which ends the pass and the program there.
inline bool payAndPullBareLever(Machine& g, long long pass) {
    g.PayoutDone = 1;
    if (payOut(g) == PayoutEnd::coinOut) return true;
    // Paying takes no number, so the chance draws are the two after the counters'.
    constexpr RandomGenerator::Jump kTwoSteps = RandomGenerator::jumpOf(2);
    g.Random.setState(kTwoSteps.from(g.Random.state()));
    if (g.ReelState[3] == 1 && g.PayoutDone == 1) pullBareLever(g, pass);
    return false;
}

}  // namespace velmo
