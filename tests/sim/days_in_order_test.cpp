// The reorder window of the days: handed on in the machines' order whatever order they finish
// in, and a worker held back while its machine is too far ahead of the next one due.
#include "sim/days_in_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace velmo::sim {
namespace {

class Collected final : public DaySink {
public:
    void prepare(MachineDay& day) override { day.prepared = std::to_string(day.machine); }
    void machineDay(const MachineDay& day) override {
        machines.push_back(day.machine);
        prepared.push_back(day.prepared);
    }
    std::vector<long long> machines;
    std::vector<std::string> prepared;
};

MachineDay dayOf(long long machine) {
    MachineDay day;
    day.machine = machine;
    return day;
}

TEST(DaysInOrderTest, DaysFinishedOutOfOrderAreHandedOnInOrder) {
    const std::vector<std::vector<long long>> finishes = {
        {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}, {1, 0, 3, 2, 4}};
    for (const auto& order : finishes) {
        Collected sink;
        DaysInOrder days(sink, 10, 8);  // places from 10, the machines numbered as their place
        std::set<long long> finished;
        for (long long m : order) {
            days.deliver(10 + m, dayOf(m));
            finished.insert(m);
            // Only the days whose every earlier day has finished are handed on.
            long long due = 0;
            while (finished.count(due)) ++due;
            EXPECT_EQ(static_cast<long long>(sink.machines.size()), due);
        }
        EXPECT_EQ(sink.machines, (std::vector<long long>{0, 1, 2, 3, 4}));
        EXPECT_EQ(sink.prepared, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    }
}

TEST(DaysInOrderTest, AWorkerTooFarAheadWaitsUntilTheDaysBeforeHaveGone) {
    Collected sink;
    DaysInOrder days(sink, 0, 2);
    EXPECT_TRUE(days.waitForRoom(0));
    EXPECT_TRUE(days.waitForRoom(1));
    std::atomic<bool> through{false};
    std::thread ahead([&] {
        EXPECT_TRUE(days.waitForRoom(3));  // two past the next one due
        through = true;
    });
    days.deliver(1, dayOf(1));  // not due yet: 0 is missing, so no room is made
    days.deliver(0, dayOf(0));  // 0 and 1 go; 3 is within 2 of 2
    ahead.join();
    EXPECT_TRUE(through);
    EXPECT_EQ(sink.machines, (std::vector<long long>{0, 1}));
}

TEST(DaysInOrderTest, StoppingReleasesEveryWaitingWorker) {
    Collected sink;
    DaysInOrder days(sink, 0, 1);
    std::vector<std::thread> waiting;
    std::atomic<int> refused{0};
    for (long long place = 5; place < 9; ++place)
        waiting.emplace_back([&, place] { refused += days.waitForRoom(place) ? 0 : 1; });
    days.stop();
    for (std::thread& t : waiting) t.join();
    EXPECT_EQ(refused, 4);
    EXPECT_TRUE(sink.machines.empty());
}

}  // namespace
}  // namespace velmo::sim
