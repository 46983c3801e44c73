// Real time for the window front end: the steady clock and sleeping until a moment of it, behind
// an interface so that the pacing can be tested on a clock of its own.
#pragma once

#include "platform/program_clock.h"

namespace velmo {

class RealTime {
public:
    virtual ~RealTime() = default;
    // Nanoseconds of a steady clock from an arbitrary start.
    virtual Nanoseconds now() const = 0;
    virtual void sleepUntil(Nanoseconds time) = 0;
};

// `count` steps of `step` after `from`, or the farthest time there is when that is further (a
// key scripted for pass 9223372036854775807): never an overflow. A count below 0 is `from`.
Nanoseconds timeAfter(Nanoseconds from, long long count, Nanoseconds step);

class SteadyRealTime final : public RealTime {
public:
    Nanoseconds now() const override;
    void sleepUntil(Nanoseconds time) override;
};

}  // namespace velmo
