// The drivers that show no window are refused unless asked for by name.
#include "window/video_driver.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

// Puts pairs of a started driver and the asked-for list through unseenVideoDriver, which answers
// with an empty text to accept the driver and a message to refuse it.
TEST(VideoDriver, OnlyAWindowSomeoneSeesIsOpened) {
    struct Case {
        const char* started;
        // Null when nothing was asked for. A comma-separated list counts by its entries:
        // "x11,offscreen" lets offscreen through, while "x11" does not let dummy through.
        const char* asked;
        bool refused;
    };
    const Case cases[] = {
        {"x11", nullptr, false},
        {"wayland", nullptr, false},
        {"offscreen", nullptr, true},
        {"dummy", nullptr, true},
        {"dummy", "dummy", false},
        {"offscreen", "offscreen", false},
        {"offscreen", "x11,offscreen", false},
        {"dummy", "x11", true},
    };
    for (const Case& c : cases) {
        const std::string problem = unseenVideoDriver(c.started, c.asked);
        EXPECT_EQ(!problem.empty(), c.refused) << c.started << " " << (c.asked ? c.asked : "-");
    }
    EXPECT_NE(unseenVideoDriver("offscreen", nullptr).find("no display"), std::string::npos);
}

}  // namespace
}  // namespace velmo
