// The program clock: advances, and the listeners told of them in the order they were added.
#include "platform/program_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo {
namespace {

TEST(ProgramClock, TellsEveryListenerInOrderUntilRemoved) {
    ProgramClock clock;
    std::string heard;
    const auto music =
        clock.addListener([&](Nanoseconds t) { heard += "m" + std::to_string(t) + " "; });
    clock.addListener([&](Nanoseconds t) { heard += "p" + std::to_string(t) + " "; });
    clock.charge(5);
    clock.charge(0);     // not an advance
    clock.advanceTo(3);  // behind: not an advance either
    clock.advanceTo(9);
    EXPECT_EQ(heard, "m5 p5 m9 p9 ");
    clock.removeListener(music);
    heard.clear();
    clock.charge(1);
    EXPECT_EQ(heard, "p10 ");
    EXPECT_EQ(clock.now(), 10);
}

TEST(ProgramClock, SetListenerLeavesOnlyThatOne) {
    ProgramClock clock;
    int first = 0, second = 0;
    clock.addListener([&](Nanoseconds) { ++first; });
    clock.setListener([&](Nanoseconds) { ++second; });
    clock.charge(1);
    clock.setListener(nullptr);
    clock.charge(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace velmo
