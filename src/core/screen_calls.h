// Short forms of the screen operations the game's displays use. A machine without a screen (a
// simulated one) skips them; the busy-wait of the reel window still charges the program clock.
#pragma once

#include <string_view>

#include "core/machine.h"
#include "platform/program_clock.h"
#include "platform/screen_services.h"
#include "platform/time_costs.h"

namespace velmo {

inline void setTextColour(Machine& g, int code) {
    if (g.host.screen) g.host.screen->setTextColour(code);
}

inline void locate(Machine& g, int row, int column) {
    if (g.host.screen) g.host.screen->locate(row, column);
}

inline void printText(Machine& g, std::string_view text, PrintEnd end = PrintEnd::noEnd) {
    if (g.host.screen) g.host.screen->printText(text, end);
}

inline void printAt(Machine& g, int row, int column, std::string_view text,
                    PrintEnd end = PrintEnd::noEnd) {
    if (!g.host.screen) return;
    g.host.screen->locate(row, column);
    g.host.screen->printText(text, end);
}

inline void printNumber(Machine& g, int number, PrintEnd end = PrintEnd::noEnd) {
    if (g.host.screen) g.host.screen->printNumber(number, end);
}

// An empty counting loop from 1 to `counts`; no time at all for 0 or less.
inline void waitCounts(Machine& g, int counts) {
    if (g.host.clock && counts > 0) g.host.clock->charge(counts * cost::kWaitCount);
}

}  // namespace velmo
