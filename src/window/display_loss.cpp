// The X server's IO error handler.
#include "window/display_loss.h"

#include <X11/Xlib.h>

namespace velmo {
namespace {

// Runs the stored handler when Xlib reports a broken connection, then passes control on to the
// handler Xlib had before.
std::function<void()>& lossHandler() {
    static std::function<void()> handler;
    return handler;
}

XIOErrorHandler previousHandler = nullptr;

int onConnectionLost(Display* display) {
    if (lossHandler()) lossHandler()();
    return previousHandler ? previousHandler(display) : 0;
}

}  // namespace

void setDisplayLossHandler(std::function<void()> handler) {
    lossHandler() = std::move(handler);
    // Installed once only: a second XSetIOErrorHandler would return onConnectionLost itself as the
    // previous handler, and it would call itself without end.
    static const bool installed = [] {
        previousHandler = XSetIOErrorHandler(onConnectionLost);
        return true;
    }();
    (void)installed;
}

}  // namespace velmo
