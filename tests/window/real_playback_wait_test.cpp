// Waiting for ticks the audio thread really plays, and going on alone once the device is gone.
#include "window/real_playback_wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace velmo {
namespace {

TEST(RealPlaybackWait, AWaitEndsWithATickOfTheAudioThreadBetweenItsChores) {
    RealPlaybackWait wait;
    std::string done;
    wait.setChores([&] { done += "before "; }, [&] { done += "after "; }, [&] { done += "own "; });
    std::thread audio([&] { wait.onTick(); });
    wait.waitForTick();
    audio.join();
    EXPECT_EQ(done, "before after ");
}

TEST(RealPlaybackWait, OnceTheDeviceIsGoneEveryWaitTicksByItself) {
    RealPlaybackWait wait;
    int own = 0;
    wait.setChores(nullptr, nullptr, [&] { ++own; });
    std::thread removal([&] { wait.deviceLost(); });
    wait.waitForTick();  // in progress or not when the device goes, it comes back
    removal.join();
    wait.waitForTick();
    wait.waitForTick();
    EXPECT_GE(own, 2);
    EXPECT_LE(own, 3);
}

// A device that plays no tick: the wait gives up after the stall limit, says so once, and from
// then on every wait ticks by itself.
TEST(RealPlaybackWait, AStalledDeviceIsGivenUpAndTheWaitsGoOnByThemselves) {
    RealPlaybackWait wait;
    wait.setStallLimit(std::chrono::milliseconds(30));
    int own = 0;
    int stalls = 0;
    wait.setChores(nullptr, nullptr, [&] { ++own; });
    wait.setStallHandler([&] { ++stalls; });
    wait.waitForTick();
    EXPECT_TRUE(wait.lost());
    wait.waitForTick();
    EXPECT_EQ(own, 2);
    EXPECT_EQ(stalls, 1);
}

// A request to stop ends a wait on a silent device without giving the device up, so the game
// reaches its next key read and saves.
TEST(RealPlaybackWait, AStopRequestEndsAWaitForADeviceThatPlaysNothing) {
    RealPlaybackWait wait;
    wait.setStallLimit(std::chrono::hours(1));
    std::atomic<bool> stop{false};
    wait.setStopRequest(&stop);
    int own = 0;
    wait.setChores(nullptr, nullptr, [&] { ++own; });
    std::thread signal([&] { stop.store(true); });
    wait.waitForTick();
    signal.join();
    EXPECT_EQ(own, 1);
    EXPECT_FALSE(wait.lost());
}

}  // namespace
}  // namespace velmo
