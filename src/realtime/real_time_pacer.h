// Holds the program clock against real time, so that the game runs at the pace its time model
// gives it: the reels at 28 steps a second, a payout as long as its drawing costs.
#pragma once

#include <functional>

#include "platform/program_clock.h"
#include "realtime/real_time.h"

namespace velmo {

// Listens to the program clock on the game's thread. Whenever the program clock has run ahead of
// real time by a few milliseconds, the game thread sleeps until real time has caught up; it
// never spins. Program time t is due at real time origin + t.
//
// Time the game spends waiting for something outside it is handled by the waiter: a wait for
// keys costs no program time, so afterwards the origin moves on (rebase). A wait for the music
// moves the program clock on tick by tick, as in a headless run, and is paced like any other
// program time. When the game falls behind real time by more than kLagDropped (a slow moment of
// the computer), the lag is dropped instead of being made up in a rush.
class RealTimePacer {
public:
    // Sleeping in steps of at least this keeps the thread from waking for every screen cell.
    static constexpr Nanoseconds kSleepStep = 4'000'000;
    static constexpr Nanoseconds kLagDropped = 200'000'000;

    RealTimePacer(ProgramClock& clock, RealTime& realTime);
    ~RealTimePacer();
    RealTimePacer(const RealTimePacer&) = delete;
    RealTimePacer& operator=(const RealTimePacer&) = delete;

    // Called on the game thread just before it goes to sleep.
    void setBeforeSleep(std::function<void()> beforeSleep) {
        beforeSleep_ = std::move(beforeSleep);
    }

    // The program clock's present time is due now.
    void rebase();
    // The game was held still for this much real time: the program clock's times fall due as
    // much later.
    void moveOn(Nanoseconds heldFor) { origin_ += heldFor; }
    // The real time at which program time `time` is due.
    Nanoseconds dueAt(Nanoseconds time) const { return origin_ + time; }

private:
    void follow(Nanoseconds programTime);

    ProgramClock& clock_;
    RealTime& realTime_;
    ProgramClock::ListenerId listener_;
    Nanoseconds origin_;
    std::function<void()> beforeSleep_;
};

}  // namespace velmo
