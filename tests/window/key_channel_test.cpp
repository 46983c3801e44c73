// Keys from the window thread into the buffer, waking a waiting prompt; closing gives up.
#include "window/key_channel.h"

#include <gtest/gtest.h>

#include <thread>

namespace velmo {
namespace {

// Passes keys through a KeyChannel into a KeyboardBuffer and reads them back. The threaded tests
// install waitForKey() as the buffer's starved handler, so a prompt that finds no key waits on the
// channel until a push or a close.
TEST(KeyChannel, AKeyPushedBeforeThePromptWaitsIsNotMissed) {
    KeyboardBuffer buffer;
    KeyChannel channel(buffer);
    channel.push("3");
    EXPECT_TRUE(channel.waitForKey());
    EXPECT_EQ(buffer.readKey(), "3");
}

TEST(KeyChannel, APushFromAnotherThreadWakesTheWaitingPrompt) {
    KeyboardBuffer buffer;
    KeyChannel channel(buffer);
    buffer.setStarvedHandler([&] { return channel.waitForKey(); });
    // The thread may push before or after the prompt starts waiting; both orders must give the
    // same keys.
    std::thread window([&] {
        channel.push("2");
        channel.push(kEnterKey);
    });
    EXPECT_EQ(buffer.waitKey(), "2");
    EXPECT_EQ(buffer.waitKey(), kEnterKey);
    window.join();
}

TEST(KeyChannel, ClosingEndsTheWaitWithNoKey) {
    KeyboardBuffer buffer;
    KeyChannel channel(buffer);
    buffer.setStarvedHandler([&] { return channel.waitForKey(); });
    std::thread window([&] { channel.close(); });
    EXPECT_EQ(buffer.waitKey(), std::nullopt);
    window.join();
    EXPECT_FALSE(channel.waitForKey());
}

}  // namespace
}  // namespace velmo
