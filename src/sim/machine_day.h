// One machine's day as rows for an analyst: the day's counts, its lowest and highest medal
// difference, and every bonus with the games since the one before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/bonus_gaps.h"
#include "sim/machine_stats.h"
#include "sim/player.h"
#include "sim/simulated_machine.h"

namespace velmo::sim {

// A bonus within kStreakGames games of the bonus before it, on the same day, came in a streak,
// as the tables' streak chance counts it.

struct BonusGame {
    long long game = 0;  // counted from 1
    bool big = false;    // else regular
    long long gap = 0;   // games since the bonus before, or since the start of the day
    bool streak = false;
};

struct MachineDay {
    int machineType = 3;
    int setting = 1;
    Player player = Player::demo;
    long long machine = 0;  // 0-based within its cell
    int second = 0;         // switched on this many seconds after midnight
    std::uint64_t playerSeed = 0;
    MachineStats stats;
    // The medal difference (paid minus bet) after the day's lowest and highest game.
    long long lowest = 0;
    long long highest = 0;
    std::vector<BonusGame> bonuses;
    // What the sink made of the day on the worker thread, such as its rows as text.
    std::string prepared;
};

// Watches a machine's games for its day's rows.
class DayLog final : public DayRecorder {
public:
    void gamePaid(long long game, int total, unsigned smallWins) override;
    // The lowest, the highest and the bonuses into `day`, emptying the log.
    void moveInto(MachineDay& day);

private:
    long long net_ = 0;
    long long lowest_ = 0;
    long long highest_ = 0;
    long long lastBonus_ = 0;  // the game of the bonus before, 0 for none yet
    std::vector<BonusGame> bonuses_;
};

// Takes the machines' days of a run: first each on the worker thread that played it, in any
// order and many at once, for the work that needs no order (its rows made into text); then one
// at a time, in the order of the machines' places over the cells, never from two threads at once.
class DaySink {
public:
    virtual ~DaySink() = default;
    virtual void prepare(MachineDay& /*day*/) {}
    virtual void machineDay(const MachineDay& day) = 0;
};

}  // namespace velmo::sim
