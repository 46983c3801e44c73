// A whole run: the same figures whatever the thread count, and cell totals that are the sums of
// their machines' days.
#include "sim/simulation_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/cell_summary.h"
#include "sim/simulated_machine.h"
#include "sim/table_output.h"

namespace velmo::sim {
namespace {

// Three cells of 13 machines make 39 days of 1500 games, 58500 games in all. 13 is a multiple of
// none of the thread counts above one that the tests use, so a cell's machines never divide evenly
// among the threads.
SimulationPlan smallPlan(int threads) {
    SimulationPlan plan;
    plan.cells = {{1, 2}, {2, 5}, {3, 6}};
    plan.machines = 13;
    plan.games = 1500;
    plan.firstSecond = 86390;  // the machines' times run past midnight
    plan.threads = threads;
    return plan;
}

// Joins the table and the JSON into one string, so a single comparison covers all that both print.
// The thread count is not handed to the writers, which lets runs on different numbers of threads
// be compared.
std::string tableOf(const SimulationResult& result, const SimulationPlan& plan) {
    std::vector<CellSummary> cells;
    for (const CellResult& cell : result.cells) cells.push_back(summarizeCell(cell, plan.games));
    std::ostringstream out;
    writeTable(out, {plan.machines, plan.games, plan.firstSecond}, cells);
    writeJson(out, {plan.machines, plan.games, plan.firstSecond}, cells);
    return out.str();
}

TEST(SimulationRunTest, TheThreadCountDoesNotChangeTheResults) {
    const SimulationPlan one = smallPlan(1);
    const std::string expected = tableOf(runSimulation(one), one);
    // 40 threads are more than the plan's 39 machines, so at least one thread has no machine to
    // play.
    for (int threads : {2, 4, 7, 40}) {
        const SimulationPlan plan = smallPlan(threads);
        const SimulationResult result = runSimulation(plan);
        EXPECT_EQ(tableOf(result, plan), expected) << threads << " threads";
    }
}

// Plays each machine again by itself, outside the run, and adds up the days in machine order. The
// run's totals must match although its threads may finish machines in another order.
TEST(SimulationRunTest, ACellIsTheSumOfItsMachines) {
    const SimulationPlan plan = smallPlan(3);
    const SimulationResult result = runSimulation(plan);
    ASSERT_EQ(result.cells.size(), plan.cells.size());
    const DayPlan day{plan.games};
    for (std::size_t c = 0; c < plan.cells.size(); ++c) {
        const CellResult& cell = result.cells[c];
        EXPECT_EQ(cell.cell.machineType, plan.cells[c].machineType);
        CellTotals expected;
        // The index m decides both the second a machine is switched on and its place in
        // paidByMachine, so a day stored in the wrong place shows up as a different payout.
        for (long long m = 0; m < plan.machines; ++m) {
            const MachineStart start{cell.cell.machineType, cell.cell.setting,
                                     switchOnSecond(plan.firstSecond, m)};
            const MachineStats machine = simulateMachine(start, day);
            expected.add(machine);
            EXPECT_EQ(cell.paidByMachine[static_cast<std::size_t>(m)], machine.paid);
        }
        const CellTotals& t = cell.totals;
        EXPECT_EQ(t.machines, plan.machines);
        EXPECT_EQ(t.games, plan.machines * plan.games);
        // A game costs 3 medals: 13 machines * 1500 games make 19500 games and a bet of 58500 in
        // each cell.
        EXPECT_EQ(t.bet, 3 * t.games);
        EXPECT_EQ(t.paid, expected.paid);
        EXPECT_EQ(t.bigBonuses, expected.bigBonuses);
        EXPECT_EQ(t.regularBonuses, expected.regularBonuses);
        EXPECT_EQ(t.bonusGaps, t.bigBonuses + t.regularBonuses);
        EXPECT_EQ(t.smallWins, expected.smallWins);
        EXPECT_EQ(t.longestWithoutBonus, expected.longestWithoutBonus);
        EXPECT_EQ(t.machinesAhead, expected.machinesAhead);
        EXPECT_EQ(t.bestStretchPaid, expected.bestStretchPaid);
        EXPECT_EQ(t.paidSquares, expected.paidSquares);
        EXPECT_EQ(t.dryWindows, expected.dryWindows);
        // A gap is counted when a bonus ends it, so the games after a machine's last bonus belong
        // to none. The sum therefore reaches the games played only if every day ends on a bonus.
        EXPECT_LE(t.bonusGapGames, t.games);
    }
}

// Each machine's course lands in its own place whichever thread played it.
TEST(SimulationRunTest, EveryMachinesCourseIsItsOwnOnAnyNumberOfThreads) {
    SimulationPlan plan = smallPlan(1);
    plan.courseEvery = 100;
    const SimulationResult one = runSimulation(plan);
    for (const CellResult& cell : one.cells) {
        ASSERT_EQ(cell.courseByMachine.size(), static_cast<std::size_t>(plan.machines));
        for (std::size_t m = 0; m < cell.courseByMachine.size(); ++m) {
            ASSERT_EQ(cell.courseByMachine[m].size(), 15u) << "1500 games, a point every 100";
            // A course holds medals gained or lost, so its last point is the day's payout less the
            // 4500 medals bet in 1500 games.
            EXPECT_EQ(cell.courseByMachine[m].back(), cell.paidByMachine[m] - 3 * plan.games);
        }
    }
    plan.threads = 5;
    const SimulationResult five = runSimulation(plan);
    for (std::size_t c = 0; c < one.cells.size(); ++c)
        EXPECT_EQ(five.cells[c].courseByMachine, one.cells[c].courseByMachine) << "cell " << c;
    EXPECT_TRUE(runSimulation(smallPlan(2)).cells.front().courseByMachine.empty())
        << "no course kept unless asked";
}

// Turning the checks on must not cut days short: the first cell still has its full 19500 games.
TEST(SimulationRunTest, ASoakRunFindsEveryFieldInRange) {
    SimulationPlan plan = smallPlan(4);
    plan.checkInvariants = true;
    const SimulationResult result = runSimulation(plan);
    EXPECT_TRUE(result.breaches.empty());
    EXPECT_EQ(result.cells[0].totals.games, plan.machines * plan.games);
}

TEST(SimulationRunTest, ProgressReachesEveryPlannedGame) {
    const SimulationPlan plan = smallPlan(2);
    // Starting at -1 lets a first report of 0 games pass the check that progress does not go
    // backwards.
    long long lastDone = -1, planned = 0;
    runSimulation(plan, [&](long long done, long long total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        planned = total;
    });
    // The total covers all three cells, 3 * 13 * 1500 = 58500, and the last report must reach it
    // exactly.
    EXPECT_EQ(planned, 3 * plan.machines * plan.games);
    EXPECT_EQ(lastDone, planned);
}

}  // namespace
}  // namespace velmo::sim
