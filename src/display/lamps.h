// The live displays around the reel window: payline lamps, bonus lamp, paid and medal counters.
#pragma once

#include "core/machine.h"

namespace velmo {

// Bits 1 falling diagonal, 2 top, 4 middle, 8 bottom, 16 rising diagonal: set bits lit.
void drawLineLamps(Machine& g, int mask);
// 0 plain, 2 second flashing phase, any other value the first.
void drawBonusLampOnScreen(Machine& g, int mode);
void drawPaidCounterOnScreen(Machine& g, int count);

// A machine without a screen draws neither; every game asks for both, so the test is inline.
inline void drawBonusLamp(Machine& g, int mode) {
    if (g.host.screen) drawBonusLampOnScreen(g, mode);
}
inline void drawPaidCounter(Machine& g, int count) {
    if (g.host.screen) drawPaidCounterOnScreen(g, count);
}
// The medal counter's five digits, blank before the first one that is not 0.
void drawMedalDigits(Machine& g);

// Also keeps Medals within 0..30000. Inline: the count moves medal by medal, also on a machine
// without a screen.
inline void drawMedalCounter(Machine& g) {
    if (g.Medals < 0) g.Medals = 0;
    if (g.Medals > 30000) g.Medals = 30000;
    if (g.host.screen) drawMedalDigits(g);
}

}  // namespace velmo
