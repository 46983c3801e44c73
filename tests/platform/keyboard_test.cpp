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

TEST(KeyboardBuffer, KeysPushedFromAnotherThreadAllArrive) {
    KeyboardBuffer keys;
    std::thread producer([&] {
        for (int i = 0; i < 1000; ++i) keys.push(std::to_string(i % 10));
    });
    int received = 0;
    while (received < 1000) {
        if (!keys.readKey().empty()) ++received;
    }
    producer.join();
    EXPECT_EQ(keys.readKey(), "");
}

}  // namespace
}  // namespace velmo
