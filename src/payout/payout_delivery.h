// Taking the bet and handing over the pay medal by medal, with the bonus celebration and the
// coin-out ending.
#pragma once

#include "core/machine.h"
#include "payout/paylines.h"

namespace velmo {

void placeBet(Machine& g);

enum class PayoutEnd { medalsLeft, coinOut };

// Pays the game out; after the coin-out ending (no medals left) the record has been written and
// the program must end.
PayoutEnd payOut(Machine& g);
void scrollMarquee(Machine& g, int remaining);

}  // namespace velmo
