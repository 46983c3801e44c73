// A real clock for tests: it stands still until the test moves it or the code sleeps.
#pragma once

#include <algorithm>

#include "realtime/real_time.h"

namespace velmo {

class FakeRealTime final : public RealTime {
public:
    Nanoseconds now() const override { return now_; }
    void sleepUntil(Nanoseconds time) override {
        ++sleeps;
        slept += std::max<Nanoseconds>(time - now_, 0);
        now_ = std::max(now_, time);
    }
    void pass(Nanoseconds time) { now_ += time; }

    int sleeps = 0;
    Nanoseconds slept = 0;

private:
    Nanoseconds now_ = 1'000'000'000;
};

}  // namespace velmo
