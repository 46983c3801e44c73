// Refusing the video drivers nobody sees.
#include "window/video_driver.h"

#include <string_view>

namespace velmo {

// Returns an error text when SDL started an unseen driver that was not asked for. The name is
// searched for within asked, so a list such as "x11,dummy" counts as asking.
std::string unseenVideoDriver(const char* started, const char* asked) {
    const std::string_view driver = started ? started : "";
    if (driver != "offscreen" && driver != "dummy") return "";
    if (asked && std::string_view(asked).find(driver) != std::string_view::npos) return "";
    return "cannot open the window: there is no display (SDL found only its '" +
           std::string(driver) + "' video driver; is DISPLAY or WAYLAND_DISPLAY set?)";
}

}  // namespace velmo
