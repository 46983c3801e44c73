// Worker threads take the next machine from a shared counter; each keeps totals of its own,
// which are whole-number sums and maxima and so merge to the same figures in any order.
#include "sim/simulation_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "sim/days_in_order.h"
#include "sim/simulated_machine.h"

namespace velmo::sim {
namespace {

// Finished days a worker may get ahead of the next one due: enough that a slow machine seldom
// holds the others up, few enough to keep the memory small.
constexpr long long kDaysHeldPerThread = 8;

// One per worker, written without a lock and read by gather() only after the threads are joined.
struct WorkerShare {
    std::vector<CellTotals> totals;
    // Each with the machine's place in the plan, for the order of the report.
    std::vector<std::pair<long long, MachineBreach>> breaches;
};

class Simulation {
public:
    // Keeps a reference to the plan, which must outlive the object.
    explicit Simulation(const SimulationPlan& plan)
        : plan_(plan), day_{plan.games, plan.checkInvariants, nullptr, plan.player, nullptr} {
        result_.cells.resize(plan.cells.size());
        for (std::size_t c = 0; c < plan.cells.size(); ++c) {
            result_.cells[c].cell = plan.cells[c];
            // Sized before a worker starts, so each machine writes its own element without a lock
            // and nothing is reallocated. In a part of a run, the machines played elsewhere keep
            // 0.
            result_.cells[c].paidByMachine.assign(static_cast<std::size_t>(plan.machinesOf(c)), 0);
            if (plan.courseEvery > 0)
                result_.cells[c].courseByMachine.resize(
                    static_cast<std::size_t>(plan.machinesOf(c)));
            // A running sum: cells of 1000, 1000 and 500 machines start at 0, 1000 and 2000.
            cellStarts_.push_back(c == 0 ? 0 : cellStarts_.back() + plan.machinesOf(c - 1));
        }
        const long long all = plan.machinesPlanned();
        first_ = std::clamp(plan.firstMachine, 0LL, all);
        // Clamped from first_ upwards, so an end before the start gives an empty range and not a
        // negative one.
        end_ = plan.endMachine < 0 ? all : std::clamp(plan.endMachine, first_, all);
        next_.store(first_);
        if (plan.days) {
            order_ = std::make_unique<DaysInOrder>(*plan.days, first_,
                                                   kDaysHeldPerThread * std::max(1, plan.threads));
        }
    }

    SimulationResult run(const ProgressReport& progress) {
        const int threads = std::max(1, plan_.threads);
        // Made at full length first, because the threads hold references to its elements.
        std::vector<WorkerShare> shares(static_cast<std::size_t>(threads));
        std::vector<std::thread> workers;
        for (WorkerShare& share : shares) workers.emplace_back([this, &share] { work(share); });
        // Keeps the calling thread until every worker has finished; without a callback it goes
        // straight to the joins.
        if (progress) report(progress);
        for (std::thread& worker : workers) worker.join();
        // After the joins failure_ can be read without its mutex. A failed run gives no partial
        // result.
        if (failure_) std::rethrow_exception(failure_);
        gather(shares);
        // Moves the result out, so run() can be called only once per object.
        return std::move(result_);
    }

private:
    long long machinesPlanned() const { return end_ - first_; }

    void work(WorkerShare& share) {
        share.totals.resize(plan_.cells.size());
        try {
            // fetch_add hands out each place once. A worker that draws end_ or more leaves, so the
            // counter may run past end_ without harm.
            for (long long k = next_.fetch_add(1); k < end_; k = next_.fetch_add(1)) {
                if (order_ && !order_->waitForRoom(k)) break;
                playMachine(k, share);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureMutex_);
            if (!failure_) failure_ = std::current_exception();
            // The other workers finish the machine they are on and then draw a place at or past
            // end_. Stopping the order as well is for those waiting on a day that will now not be
            // delivered.
            next_.store(end_);
            if (order_) order_->stop();
        }
        // Reached after a failure too; report() loops until every worker has been counted here.
        ++finished_;
    }

    void playMachine(long long k, WorkerShare& share) {
        // The last cell that starts at or before k: with starts 0, 1000 and 2000, place 1000 is
        // machine 0 of cell 1. An empty cell shares its start with the next one and is passed
        // over.
        const std::size_t c = static_cast<std::size_t>(
            std::upper_bound(cellStarts_.begin(), cellStarts_.end(), k) - cellStarts_.begin() - 1);
        const long long machine = k - cellStarts_[c];
        const Cell cell = plan_.cells[c];
        const int second = plan_.cellSeconds.empty()
                               ? switchOnSecond(plan_.firstSecond, machine)
                               : plan_.cellSeconds[c][static_cast<std::size_t>(machine)];
        const MachineStart start{cell.machineType, cell.setting, second};
        // A copy for this machine, since the course and recorder pointers differ from one to the
        // next. It must live until simulateMachine returns.
        DayPlan day = day_;
        if (plan_.courseEvery > 0) {
            day.course = &result_.cells[c].courseByMachine[static_cast<std::size_t>(machine)];
            day.courseEvery = plan_.courseEvery;
        }
        // Made from the cell and the machine's number, not the thread, so the player's timing is
        // the same whichever worker plays it.
        const std::uint64_t seed =
            playerSeed(cell.machineType, cell.setting, plan_.firstSecond, machine);
        DayLog log;
        if (order_) day.recorder = &log;
        const MachineStats stats = simulateMachine(start, day, seed);
        if (order_) {
            MachineDay rows;
            rows.machineType = cell.machineType;
            rows.setting = cell.setting;
            rows.player = plan_.player;
            rows.machine = machine;
            rows.second = second;
            rows.playerSeed = seed;
            rows.stats = stats;
            log.moveInto(rows);
            order_->deliver(k, std::move(rows));
        }
        share.totals[c].add(stats);
        result_.cells[c].paidByMachine[static_cast<std::size_t>(machine)] = stats.paid;
        // The place k goes along as the sort key for gather().
        if (stats.breach)
            share.breaches.push_back({k, {cell, machine, stats.breachGame, *stats.breach}});
        // The games really played, fewer than planned after a breach. Relaxed order is enough for
        // a progress figure.
        gamesDone_.fetch_add(stats.games, std::memory_order_relaxed);
    }

    void report(const ProgressReport& progress) {
        const long long planned = machinesPlanned() * plan_.games;
        while (finished_.load() < std::max(1, plan_.threads)) {
            progress(gamesDone_.load(std::memory_order_relaxed), planned);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // One last call after all workers are done, so the final count is reported even if they
        // ended during the sleep.
        progress(gamesDone_.load(), planned);
    }

    void gather(std::vector<WorkerShare>& shares) {
        std::vector<std::pair<long long, MachineBreach>> breaches;
        for (WorkerShare& share : shares) {
            for (std::size_t c = 0; c < share.totals.size(); ++c)
                result_.cells[c].totals.merge(share.totals[c]);
            breaches.insert(breaches.end(), share.breaches.begin(), share.breaches.end());
        }
        // Which worker met a breach depends on timing; sorting by place removes that. No two
        // entries tie, as each machine is played once.
        std::sort(breaches.begin(), breaches.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& entry : breaches) result_.breaches.push_back(std::move(entry.second));
    }

    const SimulationPlan& plan_;
    const DayPlan day_;
    SimulationResult result_;
    std::vector<long long> cellStarts_;  // the place of each cell's first machine
    long long first_ = 0;
    long long end_ = 0;
    std::atomic<long long> next_{0};
    std::atomic<long long> gamesDone_{0};
    std::atomic<int> finished_{0};
    // Guards failure_ while the workers run; the first exception is the one kept.
    std::mutex failureMutex_;
    std::exception_ptr failure_;
    std::unique_ptr<DaysInOrder> order_;  // when the plan wants every machine's day
};

}  // namespace

// Counts the whole plan, 6 cells of 1000 machines making 6000, and ignores firstMachine and
// endMachine; the Simulation method of the same name counts only the part played here.
long long SimulationPlan::machinesPlanned() const {
    long long all = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) all += machinesOf(c);
    return all;
}

SimulationResult runSimulation(const SimulationPlan& plan, const ProgressReport& progress) {
    return Simulation(plan).run(progress);
}

}  // namespace velmo::sim
