// Refusing the video drivers nobody sees.
#include "window/video_driver.h"

#include <string_view>

#include "platform/shown_text.h"

namespace velmo {

std::string unseenVideoDriver(const char* started, const char* asked) {
    const std::string_view driver = started ? started : "";
    // A null `started` has become an empty name by now, so it passes here as a driver that is not
    // unseen.
    if (driver != "offscreen" && driver != "dummy") return "";
    // The name is looked for anywhere in `asked`, so a list such as "x11,dummy" counts as asking
    // for dummy and gives no complaint.
    if (asked && std::string_view(asked).find(driver) != std::string_view::npos) return "";
    return "cannot open the window: there is no display (SDL found only its '" +
           std::string(driver) + "' video driver; is DISPLAY or WAYLAND_DISPLAY set?)";
}

namespace {

// A variable set to nothing counts as unset: DISPLAY="" names no display.
bool named(const char* variable) {
    return variable && *variable;
}

}  // namespace

std::string displayDrivers(const char* display, const char* wayland) {
    // Order matters in this list: with both displays named, wayland stands ahead of x11.
    if (named(wayland) && named(display)) return "wayland,x11";
    if (named(wayland)) return "wayland";
    if (named(display)) return "x11";
    return "";
}

std::string unreachedDisplay(const char* display, const char* wayland, const std::string& why) {
    // Returning here leaves at least one display named below, so `which` cannot end up empty.
    if (!named(display) && !named(wayland))
        return "cannot open the window: there is no display (neither DISPLAY nor WAYLAND_DISPLAY "
               "is set)";
    std::string which;
    if (named(display)) which = "the X display " + shownText(display);
    if (named(wayland))
        which += (which.empty() ? "" : " nor ") + std::string("the Wayland display ") +
                 shownText(wayland);
    return "cannot open the window: " + which + " could not be reached (" + why + ")";
}

}  // namespace velmo
