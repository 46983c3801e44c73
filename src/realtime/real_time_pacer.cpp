// Sleeping the game thread until real time catches up with the program clock.
#include "realtime/real_time_pacer.h"

namespace velmo {

RealTimePacer::RealTimePacer(ProgramClock& clock, RealTime& realTime)
    : clock_(clock),
      realTime_(realTime),
      listener_(clock.addListener([this](Nanoseconds time) { follow(time); })),
      origin_(realTime.now() - clock.now()) {}

// The listener captures this object, so it must be removed before the object goes.
RealTimePacer::~RealTimePacer() {
    clock_.removeListener(listener_);
}

void RealTimePacer::rebase() {
    origin_ = realTime_.now() - clock_.now();
}

void RealTimePacer::follow(Nanoseconds programTime) {
    const Nanoseconds due = dueAt(programTime);
    const Nanoseconds real = realTime_.now();
    // A lag of 250 ms moves the origin 250 ms later, so this time is due now; one of 150 ms stays
    // and is made up by not sleeping.
    if (real - due > kLagDropped) {
        origin_ = real - programTime;
        return;
    }
    if (due - real < kSleepStep) return;
    if (beforeSleep_) beforeSleep_();
    realTime_.sleepUntil(due);
}

}  // namespace velmo
