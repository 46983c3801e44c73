// The machines' days handed to a sink in the order of their places, whichever worker thread
// finished them first. A worker waits before playing a machine too far ahead of the next one due,
// so only a window of finished days is ever held, however many machines the run has.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>

#include "sim/machine_day.h"

namespace velmo::sim {

class DaysInOrder {
public:
    // Places from `first` on; at most `window` days held at once.
    DaysInOrder(DaySink& sink, long long first, long long window);

    // Before playing the machine at `place`: waits until it is within the window of the next
    // day due, or the run is stopped. False when stopped.
    bool waitForRoom(long long place);
    // The day of the machine at `place`; hands on every day now due, in order.
    void deliver(long long place, MachineDay day);
    // Wakes every waiting worker for good: a machine failed and the run ends.
    void stop();

private:
    DaySink& sink_;
    long long next_;
    const long long window_;
    bool stopped_ = false;
    std::map<long long, MachineDay> held_;
    std::mutex mutex_;
    std::condition_variable room_;
};

}  // namespace velmo::sim
