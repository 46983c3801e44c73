// The browser's clock and its frames.
#include "browser_real_time.h"

#include <emscripten.h>

#include <algorithm>

#include "page_bridge.h"

namespace velmo {

Nanoseconds BrowserRealTime::now() const {
    // The browser's clock gives fractional milliseconds, so 16.5 becomes 16,500,000 ns.
    return static_cast<Nanoseconds>(emscripten_get_now() * 1'000'000.0);
}

void BrowserRealTime::waitIdle(std::optional<Nanoseconds> until) {
    double milliseconds = -1;
    if (until) milliseconds = std::max<double>(0, static_cast<double>(*until - now()) / 1e6);
    velmo_wait(milliseconds, 1);
    lastTurn_ = now();
    if (chores_) chores_();
}

void BrowserRealTime::giveTurn() {
    velmo_yield();
    lastTurn_ = now();
    if (chores_) chores_();
}

void BrowserRealTime::sleepUntil(Nanoseconds time) {
    if (hurried_) {
        if (turnDue()) giveTurn();
        return;
    }
    // What the game has drawn and played goes to the page before the turn; what came meanwhile
    // (keys, the page hidden) is taken after it.
    while (now() < time && !hurried_) {
        if (chores_) chores_();
        const Nanoseconds until = std::max(time, lastTurn_ + kShortestSleep);
        velmo_wait(std::max<double>(0, static_cast<double>(until - now()) / 1e6), 0);
        lastTurn_ = now();
        if (chores_) chores_();
    }
}

}  // namespace velmo
