// Start-up tables of independent entries, worked out on a few threads at once: an aiming
// player's tables take several times as long as the thousand games the estimator plays with
// them, and each entry's value is the same on any thread.
#pragma once

#include <functional>

namespace velmo::sim {

// Calls work(0) ... work(count - 1), each once, on up to a few of the usable cores; returns
// when all are done.
void shareWork(int count, const std::function<void(int)>& work);

}  // namespace velmo::sim
