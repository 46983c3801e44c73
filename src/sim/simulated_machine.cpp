// The machine's loop and its counts.
#include "sim/simulated_machine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "game/main_loop.h"
#include "game/start_up.h"
#include "payout/pay_table.h"
#include "sim/aiming_player.h"

namespace velmo::sim {
namespace {

// A small win is counted by the pay table's rule that paid it: the kinds are the rules, in order.
static_assert(kSmallWinKinds == kSmallWinRules);
static_assert(kPayRules[kFirstSmallWinRule + kThrees].left == 3 &&
              kPayRules[kFirstSmallWinRule + kSixes].left == 6 &&
              kPayRules[kFirstSmallWinRule + kSeven].pay == 1);

// Every game takes three medals at the lever.
constexpr long long kMedalsBet = 3;

// Every window of a run of games without a bonus is a window without one.
void addDryRun(MachineStats& stats, long long games) {
    for (int d = 0; d < kDrySpellCount; ++d)
        stats.dryWindows[d] += windowsIn(games, kDrySpellGames[d]);
}

std::unique_ptr<KeyPlayer> makePlayer(Player player, std::uint64_t seed, long long dayGames) {
    switch (player) {
        case Player::skilled:
            return makeSkilledPlayer(seed);
        case Player::perfect:
            return makePerfectPlayer(seed, dayGames);
        default:
            return std::make_unique<ManualPlayer>(seed);
    }
}

}  // namespace

SimulatedMachine::SimulatedMachine(const MachineStart& start, const DayPlan& plan,
                                   std::uint64_t playerSeed)
    : plan_(plan), plannedGames_(plan.games) {
    setUpMachine(g_, start);
    g_.host.events = this;
    hearsLever_ = plan_.trace != nullptr;  // the lever is only noted for the trace
    if (plan_.player != Player::demo) {
        // The demonstration switched off, as the saved record of a player's machine has it.
        g_.AutoDemo = 0;
        player_ = makePlayer(plan_.player, playerSeed, plan_.games);
        keyboard_ = std::make_unique<KeyboardBuffer>();
        g_.host.keyboard = keyboard_.get();
    }
    done_ = plan_.games <= 0;
    const bool watched = plan_.recorder || plan_.trace || plan_.course || plan_.checkInvariants;
    rareFromTotal_ = watched ? std::numeric_limits<int>::min() : kRegularBonusPay;
    if (plan_.trace) {
        writeTraceMachine(*plan_.trace, g_,
                          {playerName(plan_.player), timeOfDayAt(start.secondsSinceMidnight)});
    }
}

void SimulatedMachine::play() {
    LoopLimits limits;
    limits.stopBeforePass = &done_;
    limits.skipQuietPasses = plan_.skipQuietPasses;
    // The medals never run out and no key is ever pressed, so only the games asked for end it.
    if (runMainLoop(g_, limits) != ProgramEnd::passLimit) {
        throw std::logic_error("a simulated machine stopped by itself");
    }
}

MachineStats SimulatedMachine::stats() const {
    MachineStats stats = stats_;
    stats.bet = kMedalsBet * stats.games;
    for (unsigned set = 0; set < smallWinSets_.size(); ++set) {
        for (int kind = 0; kind < kSmallWinKinds; ++kind)
            if ((set >> kind & 1u) != 0) stats.smallWins[kind] += smallWinSets_[set];
    }
    stats.longestWithoutBonus = std::max(stats.longestWithoutBonus, gamesSinceBonus());
    for (int w = 0; w < kStretchCount; ++w) stats.bestStretchPaid[w] = stretches_.bestPaid(w);
    addDryRun(stats, gamesSinceBonus());  // the run still open at the end of the day
    return stats;
}

void SimulatedMachine::keyReadDue(long long /*pass*/) {
    if (!player_) return;
    const char key = player_->keyAt(g_);
    if (key != 0) keyboard_->push(std::string(1, key));
}

long long SimulatedMachine::keylessReads(const GameState& g, long long most) {
    return player_ ? player_->skipKeylessReads(g, most) : 0;
}

void SimulatedMachine::leverPulled(const GameState& g, long long pass) {
    if (!plan_.trace) return;
    noteLever(traced_, g, pass);
}

void SimulatedMachine::gamePaid(const GameState& g, const LineEvaluation& lines, int total) {
    ++stats_.games;
    stats_.paid += total;
    stats_.paidSquares += static_cast<long long>(total) * total;
    // Counted by the set that lay on the lines, without a branch on the sets, which are random;
    // stats() sums them by kind.
    ++smallWinSets_[lines.smallWinRules & (smallWinSets_.size() - 1)];
    done_ = stats_.games >= plannedGames_;
    // One test for what few games ask: a bonus game, one in some 150, and a plan that watches
    // every game.
    // Each path ends the game itself, so that the usual one keeps nothing across a call.
    if (total >= rareFromTotal_) return countRarely(g, lines, total);
    closeGame();
}

[[gnu::noinline]] void SimulatedMachine::countRarely(const GameState& g,
                                                     const LineEvaluation& lines, int total) {
    if (total == kBigBonusPay || total == kRegularBonusPay) countBonus(total);
    if (rareFromTotal_ < 0) watchGame(g, lines, total);
    closeGame();
}

void SimulatedMachine::closeGame() {
    // The medals are counted above; the machine's own count stays where it started.
    g_.Medals = kHeldMedals;
    // Last: a full block's stretches are measured in a call that needs nothing kept after it.
    stretches_.addGame(stats_.games, stats_.paid);
}

void SimulatedMachine::watchGame(const GameState& g, const LineEvaluation& lines, int total) {
    if (plan_.recorder) plan_.recorder->gamePaid(stats_.games, total, lines.smallWinRules);
    if (plan_.trace) trace(g, lines, total);
    if (plan_.course) recordCourse();
    if (plan_.checkInvariants) {
        stats_.breach = findInvariantBreach(g);
        if (stats_.breach) {
            stats_.breachGame = stats_.games;
            done_ = true;
        }
    }
}

void SimulatedMachine::countBonus(int total) {
    ++(total == kBigBonusPay ? stats_.bigBonuses : stats_.regularBonuses);
    ++stats_.bonusGaps;
    const long long gap = gamesSinceBonus();  // this game included
    addDryRun(stats_, gap - 1);               // the games before this one had no bonus
    stats_.bonusGapGames += gap;
    stats_.longestWithoutBonus = std::max(stats_.longestWithoutBonus, gap);
    stats_.gaps.bonusAt(stats_.games, lastBonusGame_, plan_.games);
    lastBonusGame_ = stats_.games;
}

void SimulatedMachine::trace(const GameState& g, const LineEvaluation& lines, int total) {
    traced_.game = stats_.games;
    traced_.medals = kHeldMedals + netSoFar();
    writeTraceGame(*plan_.trace, traced_, g, lines, total);
}

void SimulatedMachine::recordCourse() {
    const bool last = stats_.games >= plan_.games;
    if (last || stats_.games % plan_.courseEvery == 0) plan_.course->push_back(netSoFar());
}

long long SimulatedMachine::netSoFar() const {
    return stats_.paid - kMedalsBet * stats_.games;
}

MachineStats simulateMachine(const MachineStart& start, const DayPlan& plan,
                             std::uint64_t playerSeed) {
    SimulatedMachine machine(start, plan, playerSeed);
    machine.play();
    return machine.stats();
}

}  // namespace velmo::sim
