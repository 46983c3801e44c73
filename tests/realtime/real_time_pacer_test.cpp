// Holding the program clock against real time: sleeping in steps, dropping a large lag, and the
// two ways a wait outside the game is accounted for.
#include "realtime/real_time_pacer.h"

#include <gtest/gtest.h>

#include "fake_real_time.h"

namespace velmo {
namespace {

constexpr Nanoseconds kMs = 1'000'000;

// Charges `total` in steps of `step`, as drawing does cell by cell.
void draw(ProgramClock& clock, Nanoseconds total, Nanoseconds step = 100'000) {
    for (Nanoseconds done = 0; done < total; done += step) clock.charge(step);
}

TEST(RealTimePacer, RealTimeFollowsProgramTimeInSleepsOfAFewMilliseconds) {
    ProgramClock clock;
    FakeRealTime real;
    RealTimePacer pacer(clock, real);
    const Nanoseconds start = real.now();
    draw(clock, 1000 * kMs);
    EXPECT_LE(real.now() - start, 1000 * kMs);
    EXPECT_GT(real.now() - start, 1000 * kMs - RealTimePacer::kSleepStep);
    EXPECT_LE(real.sleeps, 1000 * kMs / RealTimePacer::kSleepStep);
    EXPECT_GE(real.sleeps, 1000 * kMs / RealTimePacer::kSleepStep / 2);
}

TEST(RealTimePacer, ASmallLagIsMadeUpAndALargeOneDropped) {
    struct Case {
        Nanoseconds lag;
        Nanoseconds sleptFor100Ms;  // real time slept while the next 100 ms are drawn
    };
    const Case cases[] = {
        {50 * kMs, 50 * kMs},  // drawn without sleeping until the game is back on time
        {150 * kMs, 0},
        {250 * kMs, 100 * kMs},  // the lag is forgotten: the next 100 ms take 100 ms
    };
    for (const Case& c : cases) {
        ProgramClock clock;
        FakeRealTime real;
        RealTimePacer pacer(clock, real);
        real.pass(c.lag);
        draw(clock, 100 * kMs);
        EXPECT_NEAR(static_cast<double>(real.slept), static_cast<double>(c.sleptFor100Ms),
                    static_cast<double>(RealTimePacer::kSleepStep))
            << "lag " << c.lag / kMs << " ms";
    }
}

TEST(RealTimePacer, AfterAKeyWaitTheProgramClockStaysAndPacingGoesOnFromNow) {
    ProgramClock clock;
    FakeRealTime real;
    RealTimePacer pacer(clock, real);
    draw(clock, 20 * kMs);
    const Nanoseconds programBefore = clock.now();
    real.pass(5000 * kMs);
    pacer.rebase();
    EXPECT_EQ(clock.now(), programBefore);
    const Nanoseconds realBefore = real.now();
    draw(clock, 100 * kMs);
    EXPECT_GT(real.now() - realBefore, 100 * kMs - RealTimePacer::kSleepStep);
}

TEST(RealTimePacer, TheChoreBeforeSleepingRunsOncePerSleep) {
    ProgramClock clock;
    FakeRealTime real;
    RealTimePacer pacer(clock, real);
    int chores = 0;
    pacer.setBeforeSleep([&] { ++chores; });
    draw(clock, 200 * kMs);
    EXPECT_GT(real.sleeps, 0);
    EXPECT_EQ(chores, real.sleeps);
}

TEST(RealTimePacer, StopsListeningWhenGone) {
    ProgramClock clock;
    FakeRealTime real;
    { RealTimePacer pacer(clock, real); }
    draw(clock, 100 * kMs);
    EXPECT_EQ(real.sleeps, 0);
}

}  // namespace
}  // namespace velmo
