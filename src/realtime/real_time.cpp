// The steady clock and sleeping on it.
#include "realtime/real_time.h"

#include <chrono>
#include <limits>
#include <thread>

namespace velmo {

Nanoseconds SteadyRealTime::now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The time must count from the same start as now(); one already past returns at once.
void SteadyRealTime::sleepUntil(Nanoseconds time) {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(time)));
}

Nanoseconds timeAfter(Nanoseconds from, long long count, Nanoseconds step) {
    constexpr Nanoseconds kFarthest = std::numeric_limits<Nanoseconds>::max();
    if (count <= 0 || step <= 0) return from;
    // Dividing the room left tests the product before it is formed: with 10 left and steps of 3, a
    // count of 4 exceeds 3 and gives the farthest time.
    if (from >= kFarthest || count > (kFarthest - from) / step) return kFarthest;
    return from + count * step;
}

}  // namespace velmo
