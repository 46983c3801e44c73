// The pause gate between the window thread and the game thread.
#include "window/pause_gate.h"

namespace velmo {

// Holds the game thread while the window thread has paused. pause() notes the start, resume() adds
// the elapsed real time and wakes the waiter, and passThrough() locks only when attention_ is set,
// then hands over the total.
void PauseGate::pause() {
    const std::lock_guard lock(mutex_);
    if (paused_) return;
    paused_ = true;
    pausedAt_ = realTime_.now();
    attention_.store(true);
}

void PauseGate::resume() {
    {
        const std::lock_guard lock(mutex_);
        if (!paused_) return;
        paused_ = false;
        // Added up, not assigned: pauses of 2 s and 3 s before the next passThrough() give 5 s.
        pausedFor_ += realTime_.now() - pausedAt_;
    }
    opened_.notify_all();
}

bool PauseGate::paused() const {
    const std::lock_guard lock(mutex_);
    return paused_;
}

Nanoseconds PauseGate::passThrough() {
    if (!attention_.load()) return 0;
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return !paused_; });
    const Nanoseconds pausedFor = pausedFor_;
    pausedFor_ = 0;
    attention_.store(false);
    return pausedFor;
}

}  // namespace velmo
