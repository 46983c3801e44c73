// Machine: one machine's state and the services it runs on. The game's steps that show, sound,
// read keys, wait or save take the machine; the steps that only read or change the state take
// the state. Copying a machine's state (a plain GameState) leaves the services behind, so a copy
// never points at a screen or a file that may be gone. Two machines compare by their states.
#pragma once

#include "core/game_state.h"
#include "core/host.h"

namespace velmo {

struct Machine : GameState {
    // The platform services this machine runs on; all null in a simulation.
    Host host;
};

}  // namespace velmo
