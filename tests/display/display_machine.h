// A machine as start-up leaves it, with a screen and a program clock and nothing else, for tests
// of what the displays put on the screen.
#pragma once

#include "game/game_fixture.h"
#include "platform/program_clock.h"
#include "platform/screen_services.h"

namespace velmo::testing {

struct DisplayMachine {
    ProgramClock clock;
    ScreenServices screen{clock};
    Machine g = freshMachine();

    DisplayMachine() {
        g.host.screen = &screen;
        g.host.clock = &clock;
    }
    DisplayMachine(const DisplayMachine&) = delete;
    DisplayMachine& operator=(const DisplayMachine&) = delete;

    const TextCell& cell(int row, int column) const { return screen.text().cell(row, column); }
};

}  // namespace velmo::testing
