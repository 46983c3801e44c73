// The signals a game in play answers: a stop request it sees between passes, and no death by a
// broken pipe or a file-size limit. Shared by the program and the window program, which both play.
#pragma once

#include <atomic>

namespace velmo {

// Set once SIGINT, SIGTERM or SIGHUP has asked the game to save and quit.
const std::atomic<bool>* stopRequest();

// SIGINT, SIGTERM and SIGHUP set the stop request; SIGXFSZ is ignored, so that a file-size limit
// is a failed write (a full disk to the game), not the end of the session.
void installStopHandlers();

// SIGPIPE ignored: an output whose reader has gone is a failed write with EPIPE, said with the
// output's name, not a death that loses the session.
void ignoreBrokenPipes();

}  // namespace velmo
