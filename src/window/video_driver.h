// Which of SDL's video drivers can show the window to a player: SDL falls back to its offscreen
// or dummy driver when there is no display, and a window there is never seen.
#pragma once

#include <string>

namespace velmo {

// "" when the driver SDL started shows a window, or when SDL_VIDEODRIVER (`asked`, null when
// unset) named it; otherwise why the window cannot be shown.
[[nodiscard]] std::string unseenVideoDriver(const char* started, const char* asked);

// The video drivers to try for the displays the environment names (`x11` for DISPLAY,
// `wayland` for WAYLAND_DISPLAY; null or empty when unset): "" when it names none. Trying only
// these keeps the other drivers' libraries from printing their own complaints first.
std::string displayDrivers(const char* display, const char* wayland);

// Why SDL could not start on the displays the environment names: the display is named, with
// SDL's reason. With none named, that there is no display.
std::string unreachedDisplay(const char* display, const char* wayland, const std::string& why);

}  // namespace velmo
