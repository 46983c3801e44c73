// The program clock: the one measure of time in the game. Every screen operation, every count of
// a busy-wait and every music tick charges time to it; nothing in the game reads the wall clock.
#pragma once

#include <cstdint>
#include <functional>

namespace velmo {

using Nanoseconds = std::int64_t;

class ProgramClock {
public:
    Nanoseconds now() const { return now_; }

    // Advances the clock by `cost` (ignored when not positive) and tells the listener.
    void charge(Nanoseconds cost) {
        if (cost <= 0) return;
        now_ += cost;
        if (onAdvance_) onAdvance_(now_);
    }

    // Advances the clock to `time` if it is still ahead.
    void advanceTo(Nanoseconds time) { charge(time - now_); }

    // Called after every advance with the new time: the music player follows the clock in a
    // headless run, and a window front end holds the clock against real time.
    void setListener(std::function<void(Nanoseconds)> onAdvance) { onAdvance_ = std::move(onAdvance); }

private:
    Nanoseconds now_ = 0;
    std::function<void(Nanoseconds)> onAdvance_;
};

}  // namespace velmo
