// Waiting for ticks the audio thread really plays, and going on alone once the device is gone.
#include "window/real_playback_wait.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace velmo
