// The pause: the game thread waits at the gate while it is closed and learns how long it was,
// and the pace moves on by as much, so the program clock counts none of it.
#include "window/pause_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "realtime/fake_real_time.h"
#include "realtime/real_time_pacer.h"

namespace velmo {
namespace {

constexpr Nanoseconds kSecond = 1'000'000'000;

TEST(PauseGate, WithoutAPauseNothingWaits) {
    FakeRealTime realTime;
    PauseGate gate(realTime);
    EXPECT_EQ(gate.passThrough(), 0);
    gate.resume();  // not paused: nothing to take
    EXPECT_FALSE(gate.paused());
    EXPECT_EQ(gate.passThrough(), 0);
}

TEST(PauseGate, TheGameThreadWaitsWhilePausedAndIsToldForHowLong) {
    FakeRealTime realTime;
    PauseGate gate(realTime);
    gate.pause();
    gate.pause();  // a second press of the same state changes nothing
    std::atomic<bool> through{false};
    Nanoseconds held = -1;
    std::thread game([&] {
        held = gate.passThrough();
        through.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(through.load()) << "went through a closed gate";
    realTime.pass(3 * kSecond);
    gate.resume();
    game.join();
    EXPECT_EQ(held, 3 * kSecond);
    EXPECT_EQ(gate.passThrough(), 0) << "the pause's time is handed over once";
}

TEST(PauseGate, TwoPausesBeforeTheGameLooksAddUp) {
    FakeRealTime realTime;
    PauseGate gate(realTime);
    gate.pause();
    realTime.pass(kSecond);
    gate.resume();
    realTime.pass(10 * kSecond);
    gate.pause();
    realTime.pass(2 * kSecond);
    gate.resume();
    EXPECT_EQ(gate.passThrough(), 3 * kSecond);
}

TEST(PauseGate, ThePaceMovesOnByTheTimeHeld) {
    FakeRealTime realTime;
    ProgramClock clock;
    RealTimePacer pacer(clock, realTime);
    const Nanoseconds before = pacer.dueAt(kSecond);
    pacer.moveOn(4 * kSecond);
    EXPECT_EQ(pacer.dueAt(kSecond), before + 4 * kSecond);
}

}  // namespace
}  // namespace velmo
