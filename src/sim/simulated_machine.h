// One simulated machine's day: the game's own loop, pass by pass, until it has paid out the
// games asked for. Bet and pay are counted from the game's events.
#pragma once

#include <ostream>
#include <vector>

#include "core/game_events.h"
#include "game/game_trace.h"
#include "sim/machine_setup.h"
#include "sim/machine_stats.h"

namespace velmo::sim {

struct DayPlan {
    long long games = 8000;
    bool checkInvariants = false;   // stop at the first field out of range
    std::ostream* trace = nullptr;  // the headless trace's lines, without t_ms
    // The day's course for a graph: the medals gained or lost after every `courseEvery` games
    // and after the last, appended to `course`; none when it is null.
    std::vector<long long>* course = nullptr;
    long long courseEvery = 0;
    bool skipQuietPasses = true;    // off: every pass played one by one (the same games)
};

class SimulatedMachine : private GameEvents {
public:
    // The machine as start-up leaves it; `plan` must outlive it.
    SimulatedMachine(const MachineStart& start, const DayPlan& plan);
    SimulatedMachine(const SimulatedMachine&) = delete;
    SimulatedMachine& operator=(const SimulatedMachine&) = delete;

    // Plays the day: the planned games, or up to the first breach of a soak run.
    void play();

    const GameState& state() const { return g_; }
    // The day's figures, the stretch still open at its end included.
    MachineStats stats() const;

private:
    void leverPulled(const GameState& g, long long pass) override;
    void gamePaid(const GameState& g, const LineEvaluation& lines, int total) override;

    void countBonus(int total);
    void countSmallWins(const GameState& g, const LineEvaluation& lines);
    void trace(const GameState& g, const LineEvaluation& lines, int total);
    void recordCourse();

    GameState g_;
    const DayPlan& plan_;
    MachineStats stats_;
    StretchWindows stretches_;
    long long gamesSinceBonus_ = 0;
    bool done_ = false;  // the day is over: the loop stops before its next pass
    TracedGame traced_;
};

// A whole day of one machine.
MachineStats simulateMachine(const MachineStart& start, const DayPlan& plan);

}  // namespace velmo::sim
