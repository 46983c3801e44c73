// The program clock: the one measure of time in the game. Every screen operation, every count of
// a busy-wait and every music tick charges time to it; nothing in the game reads the wall clock.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velmo {

using Nanoseconds = std::int64_t;

class ProgramClock {
public:
    using Listener = std::function<void(Nanoseconds)>;
    using ListenerId = int;

    Nanoseconds now() const { return now_; }

    // Advances the clock by `cost` (ignored when not positive) and tells the listeners.
    void charge(Nanoseconds cost) {
        if (cost <= 0) return;
        now_ += cost;
        for (const auto& entry : listeners_) entry.second(now_);
    }

    // Advances the clock to `time` if it is still ahead.
    void advanceTo(Nanoseconds time) { charge(time - now_); }

    // Listeners are called after every advance with the new time, in the order they were added:
    // the music player follows the clock in a headless run, and a window front end holds the
    // clock against real time. They must not add or remove listeners while being called.
    ListenerId addListener(Listener onAdvance) {
        listeners_.emplace_back(++lastId_, std::move(onAdvance));
        return lastId_;
    }
    void removeListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }

    // Makes `onAdvance` the only listener; none when it is empty.
    void setListener(Listener onAdvance) {
        listeners_.clear();
        if (onAdvance) addListener(std::move(onAdvance));
    }

private:
    Nanoseconds now_ = 0;
    ListenerId lastId_ = 0;
    std::vector<std::pair<ListenerId, Listener>> listeners_;
};

}  // namespace velmo
