// A run's machines' days handed to a sink: each once, in the machines' order over the cells,
// the same days on any number of threads and for any part of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/day_rows.h"
#include "sim/simulation_run.h"

namespace velmo::sim {
namespace {

// Runs small simulations into a sink that turns the days into text, then compares the texts.
// prepare writes a day's row into the day itself; machineDay later appends it with the bonus rows
// and notes the place. Only machineDay changes the sink, and without a lock, so its calls must not
// overlap. Equal text means equal rows in the same order.
class Rows final : public DaySink {
public:
    void prepare(MachineDay& day) override { appendDayRow(day.prepared, day, RowForm::csv); }
    void machineDay(const MachineDay& day) override {
        text += day.prepared;
        appendBonusRows(text, day, RowForm::jsonLines);
        places.push_back({day.machineType, day.setting, day.machine});
    }
    std::string text;
    std::vector<std::array<long long, 3>> places;
};

SimulationPlan daysPlan(int threads, Rows& rows) {
    SimulationPlan plan;
    plan.cells = {{1, 6}, {2, 1}, {3, 3}};
    plan.machines = 17;
    plan.games = 600;
    plan.firstSecond = 500;
    plan.threads = threads;
    plan.days = &rows;
    return plan;
}

TEST(SimulationRunTest, EveryMachinesDayComesOnceInMachineOrderOnAnyThreads) {
    Rows one;
    runSimulation(daysPlan(1, one));
    ASSERT_EQ(one.places.size(), 51u);
    for (std::size_t k = 0; k < one.places.size(); ++k) {
        const SimulationPlan plan = daysPlan(1, one);
        // Three cells of 17 machines give 51 places: k = 20 is machine 3 of the second cell.
        const Cell cell = plan.cells[k / 17];
        EXPECT_EQ(one.places[k], (std::array<long long, 3>{cell.machineType, cell.setting,
                                                           static_cast<long long>(k % 17)}));
    }
    for (int threads : {2, 5, 16}) {
        Rows many;
        runSimulation(daysPlan(threads, many));
        EXPECT_EQ(many.text, one.text) << threads << " threads";
    }
}

TEST(SimulationRunTest, APartsDaysAreItsOwnMachinesOnly) {
    Rows whole;
    runSimulation(daysPlan(3, whole));
    std::string parts;
    for (long long first : {0, 20, 33}) {
        Rows part;
        SimulationPlan plan = daysPlan(3, part);
        plan.firstMachine = first;
        // The end is exclusive and -1 runs to the last machine. The cells meet at 17 and 34, so
        // the first and third parts each cross from one cell into the next.
        plan.endMachine = first == 0 ? 20 : first == 20 ? 33 : -1;
        runSimulation(plan);
        parts += part.text;
    }
    EXPECT_EQ(parts, whole.text);
}

}  // namespace
}  // namespace velmo::sim
