// The browser's clock and its frames.
#include "browser_real_time.h"

#include <emscripten.h>

#include "page_bridge.h"

namespace velmo {

Nanoseconds BrowserRealTime::now() const {
    return static_cast<Nanoseconds>(emscripten_get_now() * 1'000'000.0);
}

void BrowserRealTime::waitFrame() {
    if (hurried_) {
        velmo_yield();
    } else {
        velmo_wait_frame();
    }
    if (chores_) chores_();
}

void BrowserRealTime::sleepUntil(Nanoseconds time) {
    if (hurried_) {
        waitFrame();
        return;
    }
    while (now() < time && !hurried_) waitFrame();
}

}  // namespace velmo
