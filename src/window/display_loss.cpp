// The X server's error and IO error handlers.
#include "window/display_loss.h"

#include <X11/Xlib.h>

namespace velmo {
namespace {

std::function<void(const std::string&)>& lossHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

XIOErrorHandler previousIoHandler = nullptr;
XErrorHandler previousErrorHandler = nullptr;

int onConnectionLost(Display* display) {
    if (lossHandler()) lossHandler()("the connection to the display was lost");
    return previousIoHandler ? previousIoHandler(display) : 0;
}

// SDL traps the errors it expects with handlers of its own for the call; one that reaches this
// handler would have ended the program in Xlib's. (SDL's own handler, replaced here, only puts
// back a video mode it changed, which the window never does: its fullscreen is the desktop's.)
// The error's text is looked up locally: no request may be sent from here.
int onRequestRefused(Display* display, XErrorEvent* error) {
    if (!lossHandler()) return previousErrorHandler ? previousErrorHandler(display, error) : 0;
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
    lossHandler()(std::string(windowGone ? "the window was closed from outside"
                                         : "the display refused a request") +
                  " (X error: " + text + ")");
    return 0;
}

}  // namespace

void setDisplayLossHandler(std::function<void(const std::string&)> handler) {
    lossHandler() = std::move(handler);
    static const bool installed = [] {
        previousIoHandler = XSetIOErrorHandler(onConnectionLost);
        previousErrorHandler = XSetErrorHandler(onRequestRefused);
        return true;
    }();
    (void)installed;
}

}  // namespace velmo
