// The stretch history.
#include "sim/stretch_windows.h"

namespace velmo::sim {

static_assert(kStretchGames[kStretchCount - 1] < 32768);

StretchWindows::StretchWindows() : history_(kHistory) {}

}  // namespace velmo::sim
