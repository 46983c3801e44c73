// The connection to the X server breaking under the window ("X connection broken"): Xlib then
// ends the program itself. A handler installed here runs first, on the window thread, so the
// game can be saved as for SIGTERM before the program ends.
#pragma once

#include <functional>

namespace velmo {

// `handler` must end the program (Xlib would end it on its return anyway). Called again it
// replaces the handler; an empty one leaves the loss to Xlib. Does nothing off X11.
void setDisplayLossHandler(std::function<void()> handler);

}  // namespace velmo
