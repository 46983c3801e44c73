// The steady clock and sleeping on it.
#include "realtime/real_time.h"

#include <chrono>
#include <thread>

namespace velmo {

Nanoseconds SteadyRealTime::now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyRealTime::sleepUntil(Nanoseconds time) {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(time)));
}

}  // namespace velmo
