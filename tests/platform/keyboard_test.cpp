// The keyboard buffer hands keys over one at a time and never waits in readKey.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <thread>

namespace velmo {
namespace {

TEST(KeyboardBuffer, ReadKeyGivesKeysInOrderThenEmpty) {
    KeyboardBuffer keys;
    EXPECT_EQ(keys.readKey(), "");
    keys.push("1");
    keys.push("/");
    EXPECT_EQ(keys.readKey(), "1");
    EXPECT_EQ(keys.readKey(), "/");
    EXPECT_EQ(keys.readKey(), "");
}

TEST(KeyboardBuffer, WaitKeyAsksTheStarvedHandlerUntilItGivesUp) {
    KeyboardBuffer keys;
    int asked = 0;
    keys.setStarvedHandler([&] {
        ++asked;
        if (asked > 2) return false;
        keys.push(asked == 1 ? "a" : "b");
        return true;
    });
    EXPECT_EQ(keys.waitKey(), "a");
    EXPECT_EQ(keys.waitKey(), "b");
    EXPECT_EQ(keys.waitKey(), std::nullopt);
    EXPECT_EQ(asked, 3);
}

// Each key is pushed once the one before has been taken, so none meets a full buffer.
TEST(KeyboardBuffer, KeysPushedFromAnotherThreadAllArrive) {
    KeyboardBuffer keys;
    std::thread producer([&] {
        for (int i = 0; i < 1000; ++i) {
            while (!keys.empty()) std::this_thread::yield();
            keys.push(std::to_string(i % 10));
        }
    });
    int received = 0;
    while (received < 1000) {
        if (!keys.readKey().empty()) ++received;
    }
    producer.join();
    EXPECT_EQ(keys.readKey(), "");
}

// Keys typed far ahead are not kept beyond the machine's 16: the 17th and later are lost, and
// a key typed once there is room again comes straight after the 16.
TEST(KeyboardBuffer, HoldsSixteenKeysAndDropsTheRest) {
    KeyboardBuffer keys;
    for (int i = 0; i < 600; ++i) EXPECT_EQ(keys.push("1"), i < 16) << i;
    EXPECT_EQ(keys.readKey(), "1");
    EXPECT_TRUE(keys.push("/"));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(keys.readKey(), "1");
    EXPECT_EQ(keys.readKey(), "/");
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace velmo
