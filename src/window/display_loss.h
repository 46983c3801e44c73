// The display failing under the window: the connection to the X server breaking ("X connection
// broken"), or the server refusing a request, as it does once the window has been destroyed from
// outside (xkill, `xdotool windowclose`, a session ending). Xlib would then end the program
// itself. The handler installed here runs first, on the window thread, so the game can be saved
// as for SIGTERM before the program ends.
#pragma once

#include <functional>
#include <string>

namespace velmo {

// `handler` is told what happened ("the connection to the display was lost", "the window was
// closed from outside (X error: BadWindow ...)") and must end the program: Xlib would end it on
// its return anyway. Called again it replaces the handler; an empty one leaves the failure to
// Xlib. Does nothing off X11.
void setDisplayLossHandler(std::function<void(const std::string& what)> handler);

}  // namespace velmo
