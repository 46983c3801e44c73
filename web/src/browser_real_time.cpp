// The browser's clock and its frames.
#include "browser_real_time.h"

#include <emscripten.h>

#include <algorithm>

#include "page_bridge.h"

namespace velmo {

Nanoseconds BrowserRealTime::now() const {
    return static_cast<Nanoseconds>(emscripten_get_now() * 1'000'000.0);
}

void BrowserRealTime::waitFrame() {
    velmo_wait_frame();
    lastTurn_ = now();
    if (chores_) chores_();
}

void BrowserRealTime::waitIdle(std::optional<Nanoseconds> until) {
    double milliseconds = -1;
    if (until) milliseconds = std::max<double>(0, static_cast<double>(*until - now()) / 1e6);
    velmo_wait_idle(milliseconds);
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
    while (now() < time && !hurried_) waitFrame();
}

}  // namespace velmo
