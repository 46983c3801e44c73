// Days played on worker threads with a recorder on each machine.
#include "analysis/observed_days.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "sim/simulated_machine.h"

namespace velmo::analysis {
namespace {

class DayRecord : public sim::DayRecorder {
public:
    // The zero counts become entry 0, so entry i holds the totals after i * kStepGames games. The
    // day is held by reference and must outlive the recorder.
    explicit DayRecord(ObservedDay& day) : day_(day) { day_.smallWinsBy.push_back(counts_); }

    void gamePaid(long long game, int total, unsigned smallWins) override {
        // A bonus is known by the exact total the game paid: 365 for a big one, 90 for a regular
        // one.
        if (total == 365) day_.bigGames.push_back(static_cast<std::int32_t>(game));
        if (total == 90) day_.regularGames.push_back(static_cast<std::int32_t>(game));
        const unsigned groups = smallWinGroups(smallWins);
        for (int k = 0; k < kGroups; ++k) counts_[k] += (groups >> k) & 1u;
        // Relies on being called for every game in order, counted from 1. Games after the last
        // full step get no entry.
        if (game % kStepGames == 0) day_.smallWinsBy.push_back(counts_);
    }

private:
    ObservedDay& day_;
    std::array<std::int32_t, kGroups> counts_{};
};

// Counts games first + 1 to first + length: from 100 with length 50, games 101 to 150. Adjoining
// windows thus share no game.
int countIn(const std::vector<std::int32_t>& games, long long first, long long length) {
    const auto from = std::upper_bound(games.begin(), games.end(), first);
    const auto to = std::upper_bound(from, games.end(), first + length);
    return static_cast<int>(to - from);
}

}  // namespace

// Wins that share a group set the same bit, so a game with both still counts once for it.
unsigned smallWinGroups(unsigned w) {
    unsigned groups = 0;
    if (w & (1u << sim::kThrees)) groups |= 1u << kThreesGroup;
    if (w & (1u << sim::kFours)) groups |= 1u << kFoursGroup;
    if (w & ((1u << sim::kFives) | (1u << sim::kSixes))) groups |= 1u << kFivesGroup;
    if (w & ((1u << sim::kSevenPair) | (1u << sim::kSeven))) groups |= 1u << kCherriesGroup;
    return groups;
}

const char* smallWinGroupName(int group) {
    static const char* const names[kGroups] = {"3-3-3", "4-4-4", "5-5-5 or 6-6-6", "cherries"};
    return names[group];
}

int ObservedDay::bigIn(long long first, long long length) const {
    return countIn(bigGames, first, length);
}

int ObservedDay::regularIn(long long first, long long length) const {
    return countIn(regularGames, first, length);
}

std::vector<std::vector<ObservedDay>> playObservedDays(const DaysPlan& plan) {
    // Every place exists before the workers start and each job writes only its own, so the results
    // need no lock.
    std::vector<std::vector<ObservedDay>> days(plan.cells.size(),
                                               std::vector<ObservedDay>(plan.machines));
    const long long jobs = static_cast<long long>(plan.cells.size()) * plan.machines;
    std::atomic<long long> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            // The shared counter hands each job out once. With 200 machines per cell, job 405 is
            // machine 5 of the cell at index 2.
            for (long long k = next++; k < jobs; k = next++) {
                const sim::Cell cell = plan.cells[static_cast<std::size_t>(k / plan.machines)];
                const long long machine = k % plan.machines;
                ObservedDay& day = days[static_cast<std::size_t>(k / plan.machines)]
                                       [static_cast<std::size_t>(machine)];
                DayRecord record(day);
                const sim::DayPlan dayPlan{plan.games, false, nullptr, plan.player, &record};
                // The second and the seed are asked for by plan and machine number, not by thread,
                // so the number of threads does not change what is played.
                const int second = sim::switchOnSecond(plan.firstSecond, machine);
                const sim::MachineStats stats = sim::simulateMachine(
                    {cell.machineType, cell.setting, second}, dayPlan,
                    sim::playerSeed(cell.machineType, cell.setting, plan.firstSecond, machine));
                day.games = stats.games;
                day.bet = stats.bet;
                day.paid = stats.paid;
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureMutex);
            // An exception leaving a thread would end the program, so the first is kept for the
            // caller. Moving the counter to the end stops new jobs, while those already running
            // finish.
            if (!failure) failure = std::current_exception();
            next = jobs;
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(1, plan.threads); ++t) workers.emplace_back(work);
    // All workers must have ended before failure and days are read without the lock.
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
    return days;
}

}  // namespace velmo::analysis
