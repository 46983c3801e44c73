// Which of SDL's video drivers can show the window to a player: SDL falls back to its offscreen
// or dummy driver when there is no display, and a window there is never seen.
#pragma once

#include <string>

namespace velmo {

// "" when the driver SDL started shows a window, or when SDL_VIDEODRIVER (`asked`, null when
// unset) named it; otherwise why the window cannot be shown.
std::string unseenVideoDriver(const char* started, const char* asked);

}  // namespace velmo
