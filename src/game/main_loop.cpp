// The main loop, step by step in the machine's order: the random sequence depends on it.
#include "game/main_loop.h"

#include <cstdint>

#include "core/game_events.h"
#include "core/game_texts.h"
#include "core/screen_calls.h"
#include "display/lamps.h"
#include "display/reel_window.h"
#include "game/demonstration_chances.h"
#include "game/paying_pass.h"
#include "game/quiet_passes.h"
#include "game/resting_passes.h"
#include "lottery/flag_lottery.h"
#include "lottery/random_counters.h"
#include "payout/payout_delivery.h"
#include "platform/file_services.h"
#include "platform/keyboard.h"
#include "platform/text_format.h"
#include "record/saved_record.h"
#include "reels/bonus_alignment.h"
#include "reels/centre_stop.h"
#include "reels/left_stop.h"
#include "reels/reel_model.h"
#include "reels/right_stop.h"

namespace velmo {
namespace {

// The key of this pass as its one character; 0 for no key, and for a longer text (a double-byte
// character), which no control answers to. A machine without a keyboard never has a key due.
char readKey(Machine& g, long long pass, const LoopLimits& limits) {
    if (limits.stopRequested && limits.stopRequested->load()) return '/';
    if (!g.host.keyboard) return 0;
    if (g.host.events) g.host.events->keyReadDue(pass);
    const std::string key = g.host.keyboard->readKey();
    return key.size() == 1 ? key[0] : 0;
}

// Row 1 and columns 1 to 79 of row 2.
const std::string& blankMessageRows() {
    static const std::string blank = spaces(159);
    return blank;
}

// The lever: lamp out, message rows blanked, paid counter at 0, then the bet, reels spinning and
// flags as the run code pulls it. A machine without a screen (kBare) draws none of it.
template <bool kBare>
void startGame(Machine& g, long long pass) {
    if constexpr (!kBare) {
        g.ReachLamp = 0;
        drawBonusLamp(g, 0);
        printAt(g, 1, 1, blankMessageRows(), PrintEnd::lineEnd);
        drawPaidCounter(g, 0);
    }
    pullBareLever(g, pass);
}

void nextReelWeight(Machine& g) {
    g.ReelWeight = static_cast<int16>((g.ReelWeight + 1) % 50);
    printAt(g, 1, 1, texts::reelWeight(g.host.language));
    printNumber(g, g.ReelWeight, PrintEnd::lineEnd);
}

void switchDemonstration(Machine& g) {
    g.AutoDemo = static_cast<int16>((g.AutoDemo + 1) % 2);
    printAt(g, 1, 1, texts::demoSwitch(g.host.language) + (g.AutoDemo == 1 ? "ON" : "OFF"),
            PrintEnd::lineEnd);
}

void quit(Machine& g) {
    closeRecordFiles(g);
    writeSavedRecord(g);
}

// A machine with no keyboard, screen or clock and nobody to stop it (a simulated one) reads no
// keys and draws nothing; it runs its own copy of the pass, in which those steps fold away.
bool isBare(const Machine& g, const LoopLimits& limits) {
    return !g.host.keyboard && !g.host.screen && !g.host.clock && !limits.stopRequested;
}

template <bool kBare>
bool passSteps(Machine& g, long long pass, const LoopLimits& limits, ProgramEnd& end) {
    // A machine without keys takes no number between the counters' two and the left stop's
    // chance, the pass's third: its state is one jump from the pass's first, so the chance and
    // the states after it need not wait for the counters' steps.
    const std::uint32_t passState = g.Random.state();
    const std::uint32_t leftChanceState = kBare ? kToLeftChance.from(passState) : 0;
    advanceRandomCounters(g);
    stepReels(g);
    if (g.ReelState[2] == 1 && g.ReachLamp == 0) checkBonusAlignment(g);
    // A machine with neither screen nor clock shows and waits for nothing.
    const bool shown = !kBare && (g.host.screen || g.host.clock);
    if (g.ReachLamp == 1 && shown) drawBonusLamp(g, 1);
    if (shown) drawReelWindow(g, g.ReelPos[1], g.ReelPos[2], g.ReelPos[3]);
    if (g.ReelState[3] == 1 && g.PayoutDone == 0) {
        g.PayoutDone = 1;
        if (payOut(g) == PayoutEnd::coinOut) {
            end = ProgramEnd::coinOut;
            return true;
        }
    }
    countDownReels(g);
    const char key = kBare ? 0 : readKey(g, pass, limits);

    if (key == '1' && g.ReelState[1] == 0) g.ReelState[1] = static_cast<int16>(stopLeftReel(g));
    // Both demonstration draws are taken in every pass, whether the demonstration is on or not.
    // The reel's state is tested before the chance: the same answer, and the chance is only
    // looked at while the reel spins.
    bool leftChance = false;
    if constexpr (kBare) {
        g.Random.setState(leftChanceState);
        leftChance = leftChanceState < kLeftChanceBelow;
    } else {
        leftChance = g.Random.randomBelow(kLeftChance);
    }
    if (g.ReelState[1] == 0 && g.AutoDemo == 1 && leftChance) {
        g.ReelState[1] = static_cast<int16>(stopLeftReel(g));
    }
    if (key == '2' && g.ReelState[2] == 0 && g.ReelState[1] == 1) {
        g.ReelState[2] = static_cast<int16>(stopCentreReel(g));
    }
    bool centreChance = false;
    if (kBare && g.Random.state() == leftChanceState) {
        // No left stop took a number since: the fourth state is one jump from the first too.
        const std::uint32_t centreChanceState = kToCentreChance.from(passState);
        g.Random.setState(centreChanceState);
        centreChance = centreChanceState < kCentreChanceBelow;
    } else {
        centreChance = g.Random.randomBelow(kCentreChance);
    }
    if (g.ReelState[2] == 0 && g.ReelState[1] == 1 && g.AutoDemo == 1 && centreChance) {
        g.ReelState[2] = static_cast<int16>(stopCentreReel(g));
    }
    if ((key == '0' || g.AutoDemo == 1) && g.ReelState[3] == 1 && g.PayoutDone == 1) {
        startGame<kBare>(g, pass);
    }
    if (g.ReachLamp == 1 && shown) drawBonusLamp(g, 2);
    if (g.ReelState[3] == 0 && g.ReelState[2] == 1 &&
        (key == '3' || (g.AutoDemo == 1 && g.ReelPos[3] == 19))) {
        g.ReelState[3] = static_cast<int16>(stopRightReel(g));
    }
    if (key == '/') {
        quit(g);
        end = ProgramEnd::quitKey;
        return true;
    }
    if (key == '!') nextReelWeight(g);
    if (key == '$') switchDemonstration(g);
    return false;
}

// All three reels at rest and not yet paid, in the demonstration: the pass that pays them pulls
// the lever for the next game.
bool restsToBePaid(const GameState& g) {
    const auto& state = g.ReelState;
    return state[1] == 1 && state[2] == 1 && state[3] == 1 && g.PayoutDone == 0 && g.AutoDemo == 1;
}

// That pass once its counters have stepped and its look is taken.
bool payAndPull(Machine& g, long long pass, ProgramEnd& end) {
    if (!payAndPullBareLever(g, pass)) return false;
    end = ProgramEnd::coinOut;
    return true;
}

// The whole pass, step for step as passSteps plays it, with the reels' rest folded in.
bool payAndPullLever(Machine& g, long long pass, ProgramEnd& end) {
    advanceRandomCounters(g);
    if (g.ReachLamp == 0) checkBonusAlignment(g);
    return payAndPull(g, pass, end);
}

// Passes a run may skip when the loop has no pass limit.
constexpr long long kEndlessBudget = 1LL << 40;

template <bool kBare>
ProgramEnd passesUntilTheEnd(Machine& g, const LoopLimits& limits) {
    ProgramEnd end = ProgramEnd::passLimit;
    const long long lastPass = limits.maxPasses > 0 ? limits.maxPasses : -1;
    const bool* const stopBeforePass = limits.stopBeforePass;
    // Keys from a front end that can tell when none comes, and nobody outside to stop the loop.
    const bool keylessRuns = !kBare && limits.skipQuietPasses && !limits.stopRequested;
    // A machine that shows its passes skips only those at rest, once it has seen what they cost.
    const bool restingRuns = !kBare && limits.skipQuietPasses && (g.host.screen || g.host.clock);
    RestingPasses resting;
    for (long long pass = 1; lastPass < 0 || pass <= lastPass; ++pass) {
        if (stopBeforePass && *stopBeforePass) break;
        if (keylessRuns) {
            // A pass without a key ends no game.
            pass += skipKeylessPasses(g, lastPass < 0 ? kEndlessBudget : lastPass - pass + 1);
            if (lastPass >= 0 && pass > lastPass) break;
        }
        if (restingRuns) {
            pass += resting.skip(g, lastPass < 0 ? kEndlessBudget : lastPass - pass + 1,
                                 limits.stopRequested);
            if (lastPass >= 0 && pass > lastPass) break;
            resting.before(g);
            if (passSteps<kBare>(g, pass, limits, end)) return end;
            resting.after(g);
            continue;
        }
        if constexpr (kBare) {
            // A quiet pass ends no game, and the passes that end the waits pay nothing, so nothing
            // that stops the loop can change in them.
            if (limits.skipQuietPasses) {
                const QuietRunPlayed run =
                    skipQuietPassesToPayout(g, lastPass < 0 ? kEndlessRun : lastPass - pass + 1);
                pass += run.passes;
                if (lastPass >= 0 && pass > lastPass) break;
                if (run.payoutBegun) {
                    if (payAndPull(g, pass, end)) return end;
                    continue;
                }
                if (restsToBePaid(g)) {
                    if (payAndPullLever(g, pass, end)) return end;
                    continue;
                }
            }
        }
        if (passSteps<kBare>(g, pass, limits, end)) return end;
    }
    return ProgramEnd::passLimit;
}

// The bare machine's loop with no pass limit, its quiet passes skipped: the run code plays the
// games one after the other, and the loop plays the passes it leaves, one by one.
ProgramEnd bareGamesUntilTheEnd(Machine& g, const LoopLimits& limits) {
    ProgramEnd end = ProgramEnd::passLimit;
    const bool* const stopBeforePass = limits.stopBeforePass;
    for (long long pass = 1;; ++pass) {
        const DemonstrationGames games = playDemonstrationGames(g, pass, stopBeforePass);
        if (games.end == DemonstrationGames::End::stopped) break;
        if (games.end == DemonstrationGames::End::coinOut) return ProgramEnd::coinOut;
        pass = games.pass;
        if (restsToBePaid(g)) {
            if (payAndPullLever(g, pass, end)) return end;
        } else if (passSteps<true>(g, pass, limits, end)) {
            return end;
        }
    }
    return ProgramEnd::passLimit;
}

}  // namespace

// The general copy serves every machine; the bare one runs only inside the loop, where it is
// compiled into the loop itself.
bool runPass(Machine& g, long long pass, const LoopLimits& limits, ProgramEnd& end) {
    return passSteps<false>(g, pass, limits, end);
}

ProgramEnd runMainLoop(Machine& g, const LoopLimits& limits) {
    if (!isBare(g, limits)) return passesUntilTheEnd<false>(g, limits);
    if (limits.maxPasses <= 0 && limits.skipQuietPasses) return bareGamesUntilTheEnd(g, limits);
    return passesUntilTheEnd<true>(g, limits);
}

}  // namespace velmo
