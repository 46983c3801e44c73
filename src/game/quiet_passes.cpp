// Every state the generator passes through in a run is one multiply-add from the run's first
// state, by tables worked out by the compiler, so the passes of a run are looked at eight side by
// side rather than one after the other through the generator's chain of multiplications.
#include "game/quiet_passes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/game_events.h"
#include "game/demonstration_chances.h"
#include "game/paying_pass.h"
#include "platform/random.h"
#include "reels/bonus_alignment.h"
#include "reels/centre_stop.h"
#include "reels/left_stop.h"
#include "reels/reel_model.h"
#include "reels/right_stop.h"

namespace velmo {
namespace {

// A pass takes four numbers: draw(128) and draw(1024) for the counters, then the left and the
// centre stop's chance.
constexpr int kDrawsPerPass = 4;
constexpr int kLowDraw = 1;
constexpr int kWideDraw = 2;
constexpr int kLeftChanceDraw = 3;
constexpr int kCentreChanceDraw = 4;

// A lane holds a state moved up by 8 bits, its 24 bits at the top of the word: the multiply-add
// then needs no mask (what passes 2^32 falls away as what passes 2^24 would) and a draw is one
// shift.
constexpr int kStateShift = 8;
constexpr int kLowShift = 32 - 7;    // draw(128): the state's top 7 bits
constexpr int kWideShift = 32 - 10;  // draw(1024): its top 10
// A chance's lanes carry the word's top bit flipped, so that the processor's signed compare
// gives the unsigned answer.
constexpr std::uint32_t kSignFlip = 0x80000000u;

// Passes looked at side by side, and per block of the tables; a longer run goes on block by
// block. A block holds a right reel's longest wait (21 passes); the waits for a chance go a group
// of 8 at a time.
constexpr int kLanes = 8;
constexpr int kBlockPasses = 24;

using Lanes = std::uint32_t __attribute__((vector_size(kLanes * sizeof(std::uint32_t))));

// From the state before a block's first pass to the state one of each pass's draws leaves, for
// states moved up as above (and, for a chance, flipped).
struct alignas(32) DrawJumps {
    std::uint32_t multiplier[kBlockPasses];
    std::uint32_t increment[kBlockPasses];
};

constexpr DrawJumps jumpsOfDraw(int draw, std::uint32_t flip = 0) {
    DrawJumps jumps{};
    for (int j = 0; j < kBlockPasses; ++j) {
        const RandomGenerator::Jump jump = RandomGenerator::jumpOf(kDrawsPerPass * j + draw);
        jumps.multiplier[j] = jump.multiplier;
        jumps.increment[j] = (jump.increment << kStateShift) + flip;
    }
    return jumps;
}

// The vector tables of the waits.
struct RunTables {
    DrawJumps low = jumpsOfDraw(kLowDraw);
    DrawJumps wide = jumpsOfDraw(kWideDraw);
    DrawJumps leftChance = jumpsOfDraw(kLeftChanceDraw, kSignFlip);
    DrawJumps centreChance = jumpsOfDraw(kCentreChanceDraw, kSignFlip);
};

constexpr RunTables kRunTables;

// Each group and block of passes reads the tables through this pointer, which the compiler must
// read anew, and so reads them where they are used. Left to itself it loads them once for all
// the waits and keeps them in vector registers, which no call preserves, so that every stop
// control's call between the waits spilled and reloaded them; and it loads them before each
// loop of groups or blocks, which few runs go round twice, a right reel's wait more of them than
// there are registers.
const RunTables* const volatile kRunTablesOfAWait = &kRunTables;

// The jump over n whole passes, n = 0..kBlockPasses.
constexpr auto kPassesJump = [] {
    struct {
        RandomGenerator::Jump of[kBlockPasses + 1];
    } jumps{};
    for (int n = 0; n <= kBlockPasses; ++n)
        jumps.of[n] = RandomGenerator::jumpOf(kDrawsPerPass * n);
    return jumps;
}();

// The states draw `jumps` leaves in passes 8 group .. 8 group + 7 of the block from `start`.
// (Lanes go by reference: the width of a vector in registers depends on the machine's extensions.)
[[gnu::always_inline]] inline void statesOf(const DrawJumps& jumps, int group, const Lanes& start,
                                            Lanes& states) {
    Lanes multiplier;
    Lanes increment;
    std::memcpy(&multiplier, jumps.multiplier + kLanes * group, sizeof multiplier);
    std::memcpy(&increment, jumps.increment + kLanes * group, sizeof increment);
    states = start * multiplier + increment;
}

// The sum of the eight lanes, by halves.
[[gnu::always_inline]] inline std::uint32_t laneSum(const Lanes& v) {
    const Lanes a = v + __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
    const Lanes b = a + __builtin_shufflevector(a, a, 2, 3, 0, 1, 2, 3, 0, 1);
    const Lanes c = b + __builtin_shufflevector(b, b, 1, 0, 3, 2, 1, 0, 3, 2);
    return c[0];
}

using SignedLanes = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

// The processor's vectors a copy of the run code is built for.
enum class Vectors { plain, avx2 };

// Bit `lane` set where a chance's (flipped) state is below `below`: on x86 the lanes' sign bits
// taken by the processor's mask instruction (all eight at once with AVX2, four at a time with
// SSE2); elsewhere a lane sum of their bits.
template <Vectors kVectors>
[[gnu::always_inline]] inline unsigned lanesBelow(const Lanes& states, std::uint32_t below);

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] inline unsigned signBitsAvx2(const Lanes& test) {
    using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));
    return static_cast<unsigned>(__builtin_ia32_movmskps256(reinterpret_cast<Floats>(test)));
}
#endif

template <Vectors kVectors>
[[gnu::always_inline]] inline unsigned lanesBelow(const Lanes& states, std::uint32_t below) {
    const auto flippedBelow = static_cast<std::int32_t>((below << kStateShift) ^ kSignFlip);
    const SignedLanes test = reinterpret_cast<const SignedLanes&>(states) < flippedBelow;
#if defined(__x86_64__) && defined(__GNUC__)
    if constexpr (kVectors == Vectors::avx2)
        return signBitsAvx2(reinterpret_cast<const Lanes&>(test));
#endif
#if defined(__SSE2__)
    using Quarter = float __attribute__((vector_size(4 * sizeof(float))));
    const auto low = reinterpret_cast<Quarter>(__builtin_shufflevector(test, test, 0, 1, 2, 3));
    const auto high = reinterpret_cast<Quarter>(__builtin_shufflevector(test, test, 4, 5, 6, 7));
    return static_cast<unsigned>(__builtin_ia32_movmskps(low) | __builtin_ia32_movmskps(high) << 4);
#else
    constexpr Lanes kLaneBit = {1, 2, 4, 8, 16, 32, 64, 128};
    return laneSum(reinterpret_cast<const Lanes&>(test) & kLaneBit);
#endif
}

// The counters' draws of the passes a call plays, lane by lane: summed once, at its end, rather
// than pass by pass. A lane holds both sums, so that one vector carries them (fewer
// instructions, and one register to keep across the stop controls' calls): its draw(128)s' in
// its top 8 bits, which keep the sum modulo 256, the counter's range, and its draw(1024)s'
// below them, in bits 0 to 12 modulo 8192, the counter's range, with bits 13 to 23 taking the
// carries until settle() clears them. The run settles the sums between its groups of passes and
// blocks, far more often than the some 16,000 passes (2^24 / 1024) a lane takes to carry into
// bit 24.
struct CounterSteps {
    static constexpr int kLowAt = 24;
    static constexpr std::uint32_t kWideKept = (1u << 13) - 1;
    static constexpr std::uint32_t kKept = 0xFFu << kLowAt | kWideKept;

    Lanes sums{};

    void add(const Lanes& lows, const Lanes& wides, const Lanes& counted) {
        // draw(128) is the state's top 7 bits (shift 25): one shift less puts it at bit 24.
        constexpr std::uint32_t kLowField = 0x7Fu << kLowAt;
        sums += ((lows >> (kLowShift - kLowAt) & kLowField) + (wides >> kWideShift)) & counted;
    }
    void settle() { sums &= kKept; }
};

// The passes of a run so far: the generator's state after them, their counters' draws added to
// `steps`.
template <Vectors kVectors>
struct RunSoFar {
    std::uint32_t state;
    CounterSteps& steps;
    long long passes = 0;

    // The quiet passes among the next `limit` (1 to 8, one group), up to the first whose chance
    // draw (`chance`, below `below`) stops a reel, and that pass's four draws too; all of them
    // without a chance. The chances of the passes set in `unheard` (bit j for pass j) stop
    // nothing: the reel they would stop is not yet free to stop. Returns true when a chance stops
    // one. One group at a time: four runs in five end in their first.
    [[gnu::always_inline]] bool addGroupUntilChance(int limit, DrawJumps RunTables::*chance,
                                                    std::uint32_t below, unsigned unheard) {
        const Lanes start = Lanes{} + (state << kStateShift);
        const RunTables& tables = *kRunTablesOfAWait;
        Lanes chances;
        statesOf(tables.*chance, 0, start, chances);
        const unsigned ends = (lanesBelow<kVectors>(chances, below) & ~unheard) | ~0u << limit;
        const int quiet = std::countr_zero(ends);
        const bool stopped = quiet < limit;
        const int done = stopped ? quiet + 1 : quiet;
        addSteps(tables, 0, start, done);
        state = kPassesJump.of[done].from(state);
        passes += done;
        return stopped;
    }

    // The next `count` passes (up to a block), no chance heard in them. Every group of the block
    // is played, the lanes past the count adding nothing: a right reel's wait, its slide and the
    // paying pass's draws are 1 to 29 passes (past a block in few games), and a loop ending at
    // the group they end in would be mispredicted half the time.
    [[gnu::always_inline]] void addWholeBlock(int count,
                                              const RunTables& tables = *kRunTablesOfAWait) {
        const Lanes start = Lanes{} + (state << kStateShift);
        for (int group = 0; group < kBlockPasses / kLanes; ++group)
            addSteps(tables, group, start, count);
        state = kPassesJump.of[count].from(state);
        passes += count;
    }

    // The counters' draws of the group's passes among the block's first `count`. (The lanes'
    // mask from a table of masks took one instruction fewer and 3% more time a game: a load
    // that often straddles a cache line, on the path to the sums.)
    [[gnu::always_inline]] void addSteps(const RunTables& from, int group, const Lanes& start,
                                         int count) {
        constexpr SignedLanes kLanePass = {0, 1, 2, 3, 4, 5, 6, 7};
        Lanes lows;
        Lanes wides;
        statesOf(from.low, group, start, lows);
        statesOf(from.wide, group, start, wides);
        const auto counted = reinterpret_cast<Lanes>(kLanePass + kLanes * group < count);
        steps.add(lows, wides, counted);
    }
};

// The counters as a call's passes one by one leave them: the lanes' sums settled, so that the
// eight draw(1024) sums (each below 8192) add up below bit 24, then summed. The counters are 0 or
// more (a run starts only then), where their MOD is the low bits.
[[gnu::always_inline]] inline void finishCounters(GameState& g, const CounterSteps& steps,
                                                  long long passes) {
    if (passes == 0) return;
    const std::uint32_t sum = laneSum(steps.sums & CounterSteps::kKept);
    constexpr std::uint32_t kWideSum = (1u << CounterSteps::kLowAt) - 1;
    g.RandomLow = static_cast<int16>((g.RandomLow + (sum >> CounterSteps::kLowAt)) & 255);
    g.RandomWide = static_cast<int16>((g.RandomWide + (sum & kWideSum)) & 8191);
    g.RandomHigh = static_cast<int16>(g.RandomWide & 31);
}

void stepReelBy(GameState& g, int reel, int stops) {
    const int q = g.ReelPos[reel] + stops;
    g.ReelPos[reel] = static_cast<int16>(q > kStops ? q - kStops : q);
}

int blockOf(long long passesLeft) {
    return passesLeft < kBlockPasses ? static_cast<int>(passesLeft) : kBlockPasses;
}

int stopsIn(long long passes) {
    return static_cast<int>(passes < kStops ? passes : passes % kStops);
}

// The spinning reels from `firstReel` to the right one, `passes` passes on.
void spinReelsBy(GameState& g, int firstReel, long long passes) {
    const int moved = stopsIn(passes);
    for (int reel = firstReel; reel <= kReels; ++reel) stepReelBy(g, reel, moved);
}

// A reel sliding to rest with `slide` stops to go (1: at rest) after `passes` passes: it steps
// in each pass that starts with more than 1 to go and counts one down.
void slideBy(GameState& g, int reel, long long passes) {
    const int slide = g.ReelState[reel];
    if (slide <= 1) return;
    const int steps = passes < slide - 1 ? static_cast<int>(passes) : slide - 1;
    stepReelBy(g, reel, steps);
    g.ReelState[reel] = static_cast<int16>(slide - steps);
}

// `passes` whole passes in which no chance is heard: the generator as they leave it, their
// counters' draws added to `steps`.
template <Vectors kVectors>
[[gnu::always_inline]] inline void drawPassesWithoutChance(GameState& g, long long passes,
                                                           CounterSteps& steps) {
    RunSoFar<kVectors> run{g.Random.state(), steps};
    while (run.passes < passes) {
        run.addWholeBlock(blockOf(passes - run.passes));
        if (run.passes < passes) steps.settle();
    }
    g.Random.setState(run.state);
}

// The same for a long run of passes, block after block: the tables held in registers for them.
template <Vectors kVectors>
[[gnu::always_inline]] inline void drawManyPassesWithoutChance(GameState& g, long long passes,
                                                               CounterSteps& steps) {
    RunSoFar<kVectors> run{g.Random.state(), steps};
    const RunTables& tables = *kRunTablesOfAWait;
    while (run.passes < passes) {
        run.addWholeBlock(blockOf(passes - run.passes), tables);
        steps.settle();
    }
    g.Random.setState(run.state);
}

// The three waits of a game in the demonstration, in their order: for the left stop's chance,
// for the centre stop's, for the right reel to reach stop 19; `none` once the right reel is
// stopped, the budget is spent or the reels are in a state no game in the demonstration reaches
// (left to the loop).
enum class Wait { left, centre, right, none };

// No game leaves a reel more than 5 stops to slide, or below 0.
bool slideInRange(int16 state) {
    return static_cast<unsigned>(state) <= 5;
}

// The wait the reels are in, with the right reel spinning.
Wait waitOf(const GameState& g) {
    const auto& state = g.ReelState;
    // A run nearly always starts with the lever's pass, all three reels spinning.
    if ((state[kLeftReel] | state[kCentreReel] | state[kRightReel]) == 0) return Wait::left;
    if (state[kRightReel] != 0 || !slideInRange(state[kLeftReel]) ||
        !slideInRange(state[kCentreReel])) {
        return Wait::none;
    }
    if (state[kCentreReel] == 0) return state[kLeftReel] == 0 ? Wait::left : Wait::centre;
    return state[kLeftReel] == 1 ? Wait::right : Wait::none;
}

constexpr RandomGenerator::Jump kOneStep = RandomGenerator::jumpOf(1);
constexpr RandomGenerator::Jump kOneStepBack = kOneStep.inverse();

constexpr RandomGenerator::Jump kBackTwoSteps = RandomGenerator::jumpOf(2).inverse();

constexpr int kRightStopAt = 19;
constexpr int kLongestSlide = 5;

// The right reel's wait: the passes from a right reel at stop p (1..21) with the centre `slide`
// stops from rest (1: at rest) to the one that steps it onto stop 19, where the demonstration
// stops it. It may stop it from the pass in which the centre comes to rest, slide - 2, and takes
// a whole turn from stop 19. Looked up, as it depends on these two alone.
constexpr auto kRightWaitPasses = [] {
    struct {
        std::int8_t of[kLongestSlide + 1][kStops + 1];
    } passes{};
    for (int slide = 0; slide <= kLongestSlide; ++slide) {
        const int firstHeard = slide > 2 ? slide - 2 : 0;
        for (int p = 1; p <= kStops; ++p) {
            // Pass j leaves the right reel j + 1 stops on.
            int toStop = (kRightStopAt - 1 - p + kStops) % kStops;
            if (toStop < firstHeard) toStop += kStops;
            passes.of[slide][p] = static_cast<std::int8_t>(toStop + 1);
        }
    }
    return passes;
}();

// Where the right reel rests after sliding `slide` - 1 stops on from stop 19.
constexpr auto kRightRestAfter = [] {
    struct {
        std::int16_t of[kLongestSlide + 1];
    } stops{};
    for (int slide = 1; slide <= kLongestSlide; ++slide)
        stops.of[slide] = static_cast<std::int16_t>((kRightStopAt + slide - 2) % kStops + 1);
    return stops;
}();

// One call's run: the budget (or none, for a loop without a pass limit), the passes played and
// their counters' draws.
template <Vectors kVectors, bool kEndless>
struct QuietRun {
    Machine& g;
    long long budget;
    long long played = 0;
    CounterSteps steps;
    // The run has played the counters' draws and the look of the pass that pays.
    bool payoutBegun;

    long long left() const { return budget - played; }

    // The passes before a chance draw (left or centre) stops a reel, with reels `firstReel`..3
    // spinning, the one before `firstReel` sliding to rest or resting and the chance heard from
    // the pass in which that reel comes to rest. Returns whether a chance came within the
    // budget; the generator then stands after that pass's four draws.
    [[gnu::always_inline]] bool untilChance(int firstReel, DrawJumps RunTables::*chance,
                                            std::uint32_t below) {
        // A reel 2 or more stops from rest comes to rest in its pass slide - 2.
        const int slide = firstReel > kLeftReel ? g.ReelState[firstReel - 1] : 1;
        unsigned unheard = slide > 2 ? (1u << (slide - 2)) - 1 : 0u;
        RunSoFar<kVectors> run{g.Random.state(), steps};
        bool stopped = false;
        if constexpr (kEndless) {
            for (;;) {
                stopped = run.addGroupUntilChance(kLanes, chance, below, unheard);
                if (stopped) break;
                unheard = 0;
                steps.settle();
            }
        } else {
            const long long most = left();
            while (!stopped && run.passes < most) {
                const int limit = static_cast<int>(std::min<long long>(most - run.passes, kLanes));
                stopped = run.addGroupUntilChance(limit, chance, below, unheard);
                unheard = 0;
                steps.settle();
            }
        }
        g.Random.setState(run.state);
        if (firstReel > kLeftReel) slideBy(g, firstReel - 1, run.passes);
        spinReelsBy(g, firstReel, run.passes);
        played += run.passes;
        return stopped;
    }

    // All three reels spinning: the passes until the left stop's chance, and the stop controls
    // at the end of that pass. The left stop's chance is the pass's third number; its stop may
    // take one before the centre stop's, the pass's fourth.
    [[gnu::always_inline]] Wait leftWait() {
        if (!untilChance(kLeftReel, &RunTables::leftChance, kLeftChanceBelow)) return Wait::none;
        auto& state = g.ReelState;
        const std::uint32_t centreChanceState = g.Random.state();
        const std::uint32_t leftChanceState = kOneStepBack.from(centreChanceState);
        g.Random.setState(leftChanceState);
        state[kLeftReel] = static_cast<int16>(stopLeftReel(g));
        // The centre stop's chance is the pass's fourth number, or the one after the left stop's
        // if it took one (some games in two, as the reel falls): both are worked out and one
        // kept, with no branch on which.
        const std::uint32_t afterStop = g.Random.state();
        const std::uint32_t chanceState =
            afterStop == leftChanceState ? centreChanceState : kOneStep.from(afterStop);
        g.Random.setState(chanceState);
        if (state[kLeftReel] == 1 && chanceState < kCentreChanceBelow) return stopCentre();
        return Wait::centre;
    }

    // The left reel sliding to rest or resting: the passes until the centre stop's chance, and
    // its stop control, which may refuse and leave the reel spinning.
    [[gnu::always_inline]] Wait centreWait() {
        if (!untilChance(kCentreReel, &RunTables::centreChance, kCentreChanceBelow))
            return Wait::none;
        return g.ReelState[kLeftReel] == 1 ? stopCentre() : Wait::centre;
    }

    // The centre stop control, then the right one's test in the same pass: a centre stop that
    // leaves the centre at rest with the right reel on stop 19 stops the right reel too. The next
    // wait is the centre's again if the stop is refused, the right's if the right reel spins.
    [[gnu::always_inline]] Wait stopCentre() {
        auto& state = g.ReelState;
        const int slide = stopCentreReel(g);
        state[kCentreReel] = static_cast<int16>(slide);
        if (slide == 0) {
            steps.settle();  // a refused stop starts another wait
            return Wait::centre;
        }
        if (slide == 1 && g.ReelPos[kRightReel] == 19) {
            // The right stop never refuses.
            state[kRightReel] = static_cast<int16>(stopRightReel(g));
            return Wait::none;
        }
        return Wait::right;
    }

    // Left at rest and centre sliding to rest or resting: the right reel turns until the
    // demonstration stops it at stop 19, which it may do from the pass in which the centre comes
    // to rest, then slides to rest; every pass from the one after the centre comes to rest looks
    // for a pair of 1s on the resting reels. The right stop takes no number, so the wait's passes
    // and the slide's are drawn as one block, once the slide is known, and with them the
    // counters' draws of the pass that pays, when the run goes on to its payout.
    [[gnu::always_inline]] void rightWait(QuietRunEnd end) {
        const int p = g.ReelPos[kRightReel];
        const int slide = g.ReelState[kCentreReel];
        if (p < 1 || p > kStops || !slideInRange(static_cast<int16>(slide))) return;
        const int wait = kRightWaitPasses.of[slide][p];
        long long n = wait;
        if constexpr (!kEndless) {
            if (n > left()) n = left();
            if (n <= 0) return;
        }
        slideBy(g, kCentreReel, n);
        // The resting reels stand still, so one look serves every pass that looked.
        const bool looked = n >= slide;
        if (looked && g.ReachLamp == 0) checkBonusAlignment(g);
        long long passes = n;
        if (n == wait) {
            g.ReelPos[kRightReel] = kRightStopAt;
            const int rightSlide = stopRightReel(g);
            g.ReelState[kRightReel] = static_cast<int16>(rightSlide);
            // With the game paid (no game in the demonstration) the slide's last pass would
            // pull the lever: the slide is then left to the loop.
            if (g.PayoutDone == 0) passes += slideToRest(rightSlide, n, end);
            // The look of the slide's passes and of the pass that pays.
            if (!looked && (passes >= slide || payoutBegun) && g.ReachLamp == 0)
                checkBonusAlignment(g);
        } else {
            stepReelBy(g, kRightReel, stopsIn(n));
        }
        drawPassesWithoutChance<kVectors>(g, passes + (payoutBegun ? 1 : 0), steps);
        // The pass that pays stands after its counters' two draws.
        if (payoutBegun) g.Random.setState(kBackTwoSteps.from(g.Random.state()));
        played += passes;
    }

    // The right reel's slide to rest from stop 19, after the wait's `n` passes, and whether the
    // pass that pays is begun; returns the slide's passes.
    [[gnu::always_inline]] long long slideToRest(int rightSlide, long long n, QuietRunEnd end) {
        if constexpr (kEndless) {
            // The whole slide, with no branch on its length.
            if (rightSlide < 1 || rightSlide > kLongestSlide) return 0;
            g.ReelPos[kRightReel] = kRightRestAfter.of[rightSlide];
            g.ReelState[kRightReel] = 1;
            payoutBegun = end == QuietRunEnd::payout;
            return rightSlide - 1;
        } else {
            const long long sliding = std::min<long long>(rightSlide - 1, left() - n);
            slideBy(g, kRightReel, sliding);
            payoutBegun =
                end == QuietRunEnd::payout && g.ReelState[kRightReel] == 1 && n + sliding < left();
            return sliding;
        }
    }
};

// From whichever wait the reels are in, the game's waits one after the other until the right
// reel is stopped and has slid to rest, and to the payout if `end` asks for it. A centre stop
// may refuse and leave its reel spinning, which keeps that wait going.
template <Vectors kVectors, bool kEndless>
[[gnu::always_inline]] inline QuietRunPlayed playRunOn(Machine& g, long long budget,
                                                       QuietRunEnd end) {
    // The counters' sums are taken modulo their range, which holds from 0 upward.
    if (g.AutoDemo != 1 || g.RandomLow < 0 || g.RandomWide < 0) return {};
    Wait wait = waitOf(g);
    if (wait == Wait::none) return {};
    QuietRun<kVectors, kEndless> run{g, budget, 0, {}, false};
    if (wait == Wait::left) wait = run.leftWait();
    while (wait == Wait::centre) wait = run.centreWait();
    if (wait == Wait::right) run.rightWait(end);
    finishCounters(g, run.steps, run.played);
    return {run.played, run.payoutBegun};
}

template <Vectors kVectors>
[[gnu::always_inline]] inline QuietRunPlayed skipQuietRunOn(Machine& g, long long budget,
                                                            QuietRunEnd end) {
    if (budget == kEndlessRun) return playRunOn<kVectors, true>(g, budget, end);
    if (budget <= 0) return {};
    return playRunOn<kVectors, false>(g, budget, end);
}

// The demonstration's games one after the other (see DemonstrationGames), each game's run and
// its paying pass in one call: the loop's steps between them, and the call's entry and exit,
// once for a day rather than once a game.
template <Vectors kVectors>
[[gnu::always_inline]] inline DemonstrationGames playGamesOn(Machine& g, long long pass,
                                                             const bool* stopBeforePass) {
    for (;; ++pass) {
        if (stopBeforePass && *stopBeforePass) return {pass, DemonstrationGames::End::stopped};
        const QuietRunPlayed run = playRunOn<kVectors, true>(g, kEndlessRun, QuietRunEnd::payout);
        pass += run.passes;
        if (!run.payoutBegun) return {pass, DemonstrationGames::End::takenOver};
        if (payAndPullBareLever(g, pass)) return {pass, DemonstrationGames::End::coinOut};
    }
}

// `passes` passes without a key, the demonstration off and every reel spinning or at rest, the
// payout done: the generator and the counters step, the spinning reels with them, and the resting
// ones stand still (one look for a pair of 1s serves them all).
template <Vectors kVectors>
[[gnu::always_inline]] inline void playKeylessRunOn(GameState& g, long long passes) {
    CounterSteps steps;
    drawManyPassesWithoutChance<kVectors>(g, passes, steps);
    finishCounters(g, steps, passes);
    const int moved = stopsIn(passes);
    for (int reel = kLeftReel; reel <= kReels; ++reel) {
        if (g.ReelState[reel] == 0) stepReelBy(g, reel, moved);
    }
    if (g.ReelState[kCentreReel] == 1 && g.ReachLamp == 0) checkBonusAlignment(g);
}

QuietRunPlayed skipQuietRunPlain(Machine& g, long long budget, QuietRunEnd end) {
    return skipQuietRunOn<Vectors::plain>(g, budget, end);
}

void playKeylessRunPlain(GameState& g, long long passes) {
    playKeylessRunOn<Vectors::plain>(g, passes);
}

DemonstrationGames playGamesPlain(Machine& g, long long pass, const bool* stopBeforePass) {
    return playGamesOn<Vectors::plain>(g, pass, stopBeforePass);
}

#if defined(__x86_64__) && defined(__GNUC__)
#if defined(__clang__)
#define VELMO_RUN_LOOPS_ALIGNED
#else
// The run's loops start on 32-byte boundaries: where they fell as the code around them moved,
// the same instructions took up to 8% longer (the processor fetches its code in 32-byte blocks).
#define VELMO_RUN_LOOPS_ALIGNED gnu::optimize("align-loops=32"),
#endif

// The same code for processors with eight-lane integer vectors, chosen at run time.
[[VELMO_RUN_LOOPS_ALIGNED gnu::target("avx2")]] QuietRunPlayed skipQuietRunOnAvx2(Machine& g,
                                                                                  long long budget,
                                                                                  QuietRunEnd end) {
    return skipQuietRunOn<Vectors::avx2>(g, budget, end);
}

[[gnu::target("avx2")]] void playKeylessRunAvx2(GameState& g, long long passes) {
    playKeylessRunOn<Vectors::avx2>(g, passes);
}

[[VELMO_RUN_LOOPS_ALIGNED gnu::target("avx2")]] DemonstrationGames playGamesAvx2(
    Machine& g, long long pass, const bool* stopBeforePass) {
    return playGamesOn<Vectors::avx2>(g, pass, stopBeforePass);
}

const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#else
constexpr bool kHasAvx2 = false;
#endif

using KeylessRunPlayer = void (*)(GameState& g, long long passes);

// The run code of one processor's vectors, its entries chosen together.
struct RunCode {
    QuietRunSkipper quietRun;
    KeylessRunPlayer keylessRun;
    DemonstrationGamesPlayer games;
};

constexpr RunCode kPlainCode{skipQuietRunPlain, playKeylessRunPlain, playGamesPlain};

RunCode widestCode() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasAvx2) return {skipQuietRunOnAvx2, playKeylessRunAvx2, playGamesAvx2};
#endif
    return kPlainCode;
}

KeylessRunPlayer playKeylessRun = widestCode().keylessRun;

// A pass without a key changes nothing the front end's answer depends on only in these states.
bool keylessRunMayStart(const GameState& g) {
    const auto& state = g.ReelState;
    for (int reel = kLeftReel; reel <= kReels; ++reel) {
        if (state[reel] != 0 && state[reel] != 1) return false;  // a reel sliding to rest
    }
    if (state[kRightReel] == 1 && g.PayoutDone == 0) return false;  // a payout due
    // The look for a pair of 1s reads the left reel, which must stand still for one look to serve.
    if (state[kCentreReel] == 1 && state[kLeftReel] != 1) return false;
    // The counters' sums are taken modulo their range, which holds from 0 upward.
    return g.AutoDemo == 0 && g.RandomLow >= 0 && g.RandomWide >= 0;
}

}  // namespace

QuietRunSkipper skipQuietRun = widestCode().quietRun;
DemonstrationGamesPlayer playDemonstrationGames = widestCode().games;

long long skipKeylessPasses(Machine& g, long long budget) {
    if (g.host.screen || g.host.clock) return 0;
    return playKeylessPasses(g, budget);
}

long long playKeylessPasses(Machine& g, long long budget) {
    if (!g.host.events || budget <= 0 || !keylessRunMayStart(g)) return 0;
    const long long passes = g.host.events->keylessReads(g, budget);
    if (passes > 0) playKeylessRun(g, passes);
    return passes;
}

bool useWidestQuietPassVectors(bool widest) {
    const RunCode code = widest ? widestCode() : kPlainCode;
    skipQuietRun = code.quietRun;
    playKeylessRun = code.keylessRun;
    playDemonstrationGames = code.games;
    return widest && kHasAvx2;
}

}  // namespace velmo
