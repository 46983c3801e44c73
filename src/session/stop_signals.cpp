// The stop request and the signal dispositions of a game in play.
#include "session/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace velmo {
namespace {

std::atomic<bool> stopRequested{false};

extern "C" void requestStop(int) {
    stopRequested.store(true);
}

void ignore(int signal) {
    struct sigaction ignoring {};
    ignoring.sa_handler = SIG_IGN;
    sigemptyset(&ignoring.sa_mask);
    ::sigaction(signal, &ignoring, nullptr);
}

}  // namespace

const std::atomic<bool>* stopRequest() {
    return &stopRequested;
}

// Without SA_RESTART a call blocked in the kernel (opening a FIFO, a read) comes back with EINTR,
// so the game can see the request instead of waiting on.
void installStopHandlers() {
    struct sigaction stop {};
    stop.sa_handler = requestStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &stop, nullptr);
    ignore(SIGXFSZ);
}

void ignoreBrokenPipes() {
    ignore(SIGPIPE);
}

}  // namespace velmo
