// The reorder window: days wait in a map by place until every day before them has gone.
#include "sim/days_in_order.h"

#include <algorithm>

namespace velmo::sim {

DaysInOrder::DaysInOrder(DaySink& sink, long long first, long long window)
    : sink_(sink), next_(first), window_(std::max(1LL, window)) {}

bool DaysInOrder::waitForRoom(long long place) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return stopped_ || place < next_ + window_; });
    return !stopped_;
}

void DaysInOrder::deliver(long long place, MachineDay day) {
    sink_.prepare(day);
    const std::lock_guard lock(mutex_);
    held_.emplace(place, std::move(day));
    bool moved = false;
    for (auto due = held_.find(next_); due != held_.end(); due = held_.find(next_)) {
        sink_.machineDay(due->second);
        held_.erase(due);
        ++next_;
        moved = true;
    }
    if (moved) room_.notify_all();
}

void DaysInOrder::stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    room_.notify_all();
}

}  // namespace velmo::sim
