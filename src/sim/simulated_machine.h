// One simulated machine's day: the game's own loop, pass by pass, until it has paid out the
// games asked for. Bet and pay are counted from the game's events.
#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "core/game_events.h"
#include "core/machine.h"
#include "game/game_trace.h"
#include "platform/keyboard.h"
#include "sim/machine_setup.h"
#include "sim/machine_stats.h"
#include "sim/player.h"

namespace velmo::sim {

// Watches every game of a day as it is paid: the estimator's record of when the bonuses came.
class DayRecorder {
public:
    virtual ~DayRecorder() = default;
    // `game` counts from 1; `smallWins` has bit k set when small win k lay on a line.
    virtual void gamePaid(long long game, int total, unsigned smallWins) = 0;
};

struct DayPlan {
    long long games = 8000;
    bool checkInvariants = false;   // stop at the first field out of range
    std::ostream* trace = nullptr;  // the headless trace's lines, without t_ms
    Player player = Player::demo;
    DayRecorder* recorder = nullptr;
    // The day's course for a graph: the medals gained or lost after every `courseEvery` games
    // and after the last, appended to `course`; none when it is null.
    std::vector<long long>* course = nullptr;
    long long courseEvery = 0;
    bool skipQuietPasses = true;  // off: every pass played one by one (the same games)
};

class SimulatedMachine : private GameEvents {
public:
    // The machine as start-up leaves it; `plan` must outlive it. A player's timing comes
    // from `playerSeed`.
    SimulatedMachine(const MachineStart& start, const DayPlan& plan, std::uint64_t playerSeed = 0);
    SimulatedMachine(const SimulatedMachine&) = delete;
    SimulatedMachine& operator=(const SimulatedMachine&) = delete;

    // Plays the day: the planned games, or up to the first breach of a soak run.
    void play();

    const GameState& state() const { return g_; }
    // The day's figures, the stretch still open at its end included.
    MachineStats stats() const;

private:
    void keyReadDue(long long pass) override;
    long long keylessReads(const GameState& g, long long most) override;
    void leverPulled(const GameState& g, long long pass) override;
    void gamePaid(const GameState& g, const LineEvaluation& lines, int total) override;

    // A bonus game's counts and the plan's watching of a game, then the game closed.
    void countRarely(const GameState& g, const LineEvaluation& lines, int total);
    // The machine's medals put back and the game noted in the stretches.
    void closeGame();
    // A bonus game (total 365 or 90) closes the run of games without one.
    void countBonus(int total);
    // What the plan asks of a game beyond the counts: the recorder, the trace, the day's course
    // and the invariants.
    void watchGame(const GameState& g, const LineEvaluation& lines, int total);
    void trace(const GameState& g, const LineEvaluation& lines, int total);
    void recordCourse();
    // The medals gained or lost so far.
    long long netSoFar() const;
    // The games since the last bonus game, or the day's start.
    long long gamesSinceBonus() const { return stats_.games - lastBonusGame_; }

    Machine g_;
    const DayPlan& plan_;
    MachineStats stats_;  // its bet and small wins are filled in by stats()
    // Games by the set of small wins that lay on their lines (bit k: small win k).
    std::array<long long, 1u << kSmallWinKinds> smallWinSets_{};
    StretchWindows stretches_;
    long long plannedGames_ = 0;
    // The least total whose game takes the rare path: a regular bonus's (a big one pays more, a
    // small win less), or any total where the plan watches every game.
    int rareFromTotal_ = 0;
    long long lastBonusGame_ = 0;  // 0 before the day's first bonus
    bool done_ = false;            // the day is over: the loop stops before its next pass
    TracedGame traced_;
    // A player's keys go in through a keyboard, as a person's would.
    std::unique_ptr<KeyPlayer> player_;
    std::unique_ptr<KeyboardBuffer> keyboard_;
};

// A whole day of one machine.
MachineStats simulateMachine(const MachineStart& start, const DayPlan& plan,
                             std::uint64_t playerSeed = 0);

}  // namespace velmo::sim
