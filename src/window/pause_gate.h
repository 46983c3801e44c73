// The pause: the window thread closes the gate, and the game thread, at its next step on the
// program clock, waits there until it opens again. The real time spent paused is handed to the
// game thread, which moves its pace on by as much, so the program clock neither counts the pause
// nor rushes to make it up.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/program_clock.h"
#include "realtime/real_time.h"

namespace velmo {

class PauseGate {
public:
    explicit PauseGate(const RealTime& realTime) : realTime_(realTime) {}

    // Window thread.
    void pause();
    void resume();
    bool paused() const;

    // Game thread: waits while paused; gives the real time paused since the last call (0 when
    // there was no pause).
    Nanoseconds passThrough();

private:
    const RealTime& realTime_;
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool paused_ = false;
    Nanoseconds pausedAt_ = 0;
    Nanoseconds pausedFor_ = 0;
    // Set by a pause and cleared once its time is taken: the game thread's every step checks
    // it without taking the lock.
    std::atomic<bool> attention_{false};
};

}  // namespace velmo
