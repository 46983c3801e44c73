// Every state the generator passes through in a run is one multiply-add from the run's first
// state, by a table worked out by the compiler, so the passes of a run are looked at side by side
// rather than through the generator's chain of multiplications.
#include "game/quiet_passes.h"

#include <array>
#include <cstdint>

#include "lottery/random_counters.h"
#include "platform/random.h"
#include "reels/bonus_alignment.h"
#include "reels/reel_model.h"

namespace velmo {
namespace {

using Jump = RandomGenerator::Jump;

// A pass takes four numbers: draw(128) and draw(1024) for the counters, then the left and the
// centre stop's chance.
constexpr int kDrawsPerPass = 4;
constexpr int kLowDraw = 128;
constexpr int kWideDraw = 1024;
constexpr std::uint32_t kLeftChanceBelow = RandomGenerator::statesBelow(0.2f);
constexpr std::uint32_t kCentreChanceBelow = RandomGenerator::statesBelow(0.3f);

// Passes looked at per block; a longer run goes on block by block. A run of 32 failed left
// chances comes once in some 1,300 runs.
constexpr int kBlockPasses = 32;

// From the state before a run's first pass to the state each of pass j's draws leaves.
struct PassJumps {
    Jump low, wide, leftChance, centreChance;
};

constexpr std::array<PassJumps, kBlockPasses> kPassJumps = [] {
    std::array<PassJumps, kBlockPasses> jumps{};
    for (int j = 0; j < kBlockPasses; ++j) {
        const int before = kDrawsPerPass * j;
        jumps[j] = {RandomGenerator::jumpOf(before + 1), RandomGenerator::jumpOf(before + 2),
                    RandomGenerator::jumpOf(before + 3), RandomGenerator::jumpOf(before + 4)};
    }
    return jumps;
}();

// The jump over n whole passes, n = 0..kBlockPasses.
constexpr std::array<Jump, kBlockPasses + 1> kPassesJump = [] {
    std::array<Jump, kBlockPasses + 1> jumps{};
    for (int n = 0; n <= kBlockPasses; ++n) jumps[n] = RandomGenerator::jumpOf(kDrawsPerPass * n);
    return jumps;
}();

// The first `n` passes of a block from `state`: the counters' draws summed.
struct CounterSteps {
    int low = 0;
    int wide = 0;
};

CounterSteps counterStepsOf(std::uint32_t state, int n) {
    CounterSteps sum;
    for (int j = 0; j < n; ++j) {
        sum.low += RandomGenerator::drawAtState(kPassJumps[j].low.from(state), kLowDraw);
        sum.wide += RandomGenerator::drawAtState(kPassJumps[j].wide.from(state), kWideDraw);
    }
    return sum;
}

// n passes of a block done: the generator jumped over them and the counters moved by their
// draws, as the passes one by one would leave them.
void passGenerator(GameState& g, int n) {
    if (n == 0) return;
    const std::uint32_t state = g.Random.state();
    const CounterSteps steps = counterStepsOf(state, n);
    g.Random.setState(kPassesJump[n].from(state));
    g.RandomLow = static_cast<int16>(counterMod(g.RandomLow + steps.low, 256));
    g.RandomWide = static_cast<int16>(counterMod(g.RandomWide + steps.wide, 8192));
    g.RandomHigh = static_cast<int16>(counterMod(g.RandomWide, 32));
}

void stepReelBy(GameState& g, int reel, long long n) {
    g.ReelPos[reel] = static_cast<int16>((g.ReelPos[reel] - 1 + n) % kStops + 1);
}

// The passes, from the next on, before the first whose chance draw (left or centre) succeeds.
template <bool kLeft>
long long passesBeforeChance(std::uint32_t state, long long budget, bool& found) {
    const int limit = budget < kBlockPasses ? static_cast<int>(budget) : kBlockPasses;
    for (int j = 0; j < limit; ++j) {
        const PassJumps& jumps = kPassJumps[j];
        const bool stops = kLeft ? jumps.leftChance.from(state) < kLeftChanceBelow
                                 : jumps.centreChance.from(state) < kCentreChanceBelow;
        if (stops) {
            found = true;
            return j;
        }
    }
    found = false;
    return limit;
}

// The passes before a chance draw stops a reel, with reels `firstReel`..3 spinning.
template <bool kLeft>
long long skipUntilChance(GameState& g, long long budget, int firstReel) {
    long long skipped = 0;
    for (bool found = false; !found && skipped < budget;) {
        const int n =
            static_cast<int>(passesBeforeChance<kLeft>(g.Random.state(), budget - skipped, found));
        passGenerator(g, n);
        skipped += n;
    }
    for (int reel = firstReel; reel <= kReels; ++reel) stepReelBy(g, reel, skipped);
    return skipped;
}

// Left and centre rest: the right reel turns until the demonstration stops it at stop 19, and
// every pass looks for a pair of 1s on the resting reels, which stand still.
long long skipRightWait(GameState& g, long long budget) {
    const int toNineteen = ((19 - g.ReelPos[kRightReel]) % kStops + kStops) % kStops;
    const long long quiet = (toNineteen == 0 ? kStops : toNineteen) - 1;
    const long long n = quiet < budget ? quiet : budget;
    if (n == 0) return 0;
    if (g.ReachLamp == 0) checkBonusAlignment(g);
    for (long long left = n; left > 0;) {
        const int block = left < kBlockPasses ? static_cast<int>(left) : kBlockPasses;
        passGenerator(g, block);
        left -= block;
    }
    stepReelBy(g, kRightReel, n);
    return n;
}

}  // namespace

long long skipQuietPasses(GameState& g, long long budget) {
    // The counters' sums are taken modulo their range, which holds from 0 upward.
    if (g.AutoDemo != 1 || g.RandomLow < 0 || g.RandomWide < 0 || budget <= 0) return 0;
    const auto& state = g.ReelState;
    if (state[3] != 0) return 0;
    if (state[1] == 0 && state[2] == 0) return skipUntilChance<true>(g, budget, kLeftReel);
    if (state[1] == 1 && state[2] == 0) return skipUntilChance<false>(g, budget, kCentreReel);
    if (state[1] == 1 && state[2] == 1) return skipRightWait(g, budget);
    return 0;
}

}  // namespace velmo
