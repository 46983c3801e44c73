// The pay-table panel on the left of the cabinet: every winning combination and its pay.
#pragma once

#include "core/machine.h"

namespace velmo {

void drawPayTablePanel(Machine& g);

}  // namespace velmo
