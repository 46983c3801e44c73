// The drivers that show no window are refused unless asked for by name.
#include "window/video_driver.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

// The second argument is the request and null means that nothing was asked for. A comma-separated
// list counts as asking for each driver in it, so "x11,offscreen" lets offscreen through, while
// "x11" alone does not excuse dummy.
TEST(VideoDriver, OnlyAWindowSomeoneSeesIsOpened) {
    struct Case {
        const char* started;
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
        // The returned text is the reason for refusing, so an empty one means the driver is
        // accepted.
        EXPECT_EQ(!problem.empty(), c.refused) << c.started << " " << (c.asked ? c.asked : "-");
    }
    EXPECT_NE(unseenVideoDriver("offscreen", nullptr).find("no display"), std::string::npos);
}

// Only the displays the environment names are tried, and a display that cannot be reached is
// named in the message.
TEST(VideoDriver, TheDisplaysNamedAreTriedAndNamedWhenUnreached) {
    // A null display stands for a variable that is not set, an empty one for a variable set to
    // nothing. Both must give the same result.
    struct Case {
        const char* display;
        const char* wayland;
        const char* drivers;
        const char* said;
    };
    // With both displays named, wayland comes before x11 in the driver list and the message names
    // both. The last row holds a raw escape character, which must come out as the four visible
    // characters \x1B.
    const Case cases[] = {
        {nullptr, nullptr, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"", "", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {":99", nullptr, "x11", "the X display :99 could not be reached (no server)"},
        {nullptr, "wayland-0", "wayland", "the Wayland display wayland-0 could not be reached"},
        {":0", "wayland-1", "wayland,x11", "the X display :0 nor the Wayland display wayland-1"},
        {":9\x1b]0;x", nullptr, "x11", "the X display :9\\x1B]0;x could not"},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so unset displays are shown as "-".
        SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " +
                     (c.wayland ? c.wayland : "-"));
        EXPECT_EQ(displayDrivers(c.display, c.wayland), c.drivers);
        const std::string said = unreachedDisplay(c.display, c.wayland, "no server");
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find("is DISPLAY or WAYLAND_DISPLAY set"), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace velmo
