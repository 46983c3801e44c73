// Whether a window manager looks after the window. Fullscreen is a request to it; on an X
// server without one (a bare Xvfb, a kiosk) nobody grants it, so the window covers the display
// by itself instead.
#pragma once

#include <SDL.h>

namespace velmo {

// True off X11 (Wayland's compositor is its own manager) and when an X window manager
// announces itself on the root window.
bool hasWindowManager(SDL_Window* window);

}  // namespace velmo
