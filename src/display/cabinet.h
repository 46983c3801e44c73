// The cabinet: frames, bezel, payline markings, plates, notice, title and the pay-table panel,
// drawn once at start-up with the live displays in their starting state.
#pragma once

#include "core/machine.h"

namespace velmo {

void drawCabinet(Machine& g);

}  // namespace velmo
