// The trace of a machine, JSON Lines: the machine line, then one line per game paid, keys in a
// fixed order and no spaces so two runs can be compared byte for byte.
#pragma once

#include <array>
#include <optional>
#include <ostream>

#include "core/game_state.h"
#include "payout/paylines.h"
#include "platform/day_clock.h"

namespace velmo {

// Who played the traced machine, and when it was switched on: both its seedings come from that
// time of day, so with the type and setting it names the machine's whole course.
struct TraceOrigin {
    const char* player = "script";  // the keys of a script, or a simulated player's name
    TimeOfDay switchedOn;
};

// The machine line: type, setting, streak chance, the player, the switch-on second as
// `simulate --seed` takes it and the switch-on time as the seeds read it.
void writeTraceMachine(std::ostream& out, const GameState& g, const TraceOrigin& origin);

struct TracedGame {
    long long game = 0;
    long long leverPass = 0;
    std::array<int, 6> leverFlags{};  // BonusFlags[1..6] as the lottery left them
    long long medals = 0;             // Medals after the payout (a simulation counts its own)
};

// The lever's pass and the flags the lottery has just drawn, for the game's line.
void noteLever(TracedGame& traced, const GameState& g, long long pass);

// `elapsedMs`, when given, is the program time of the line (a simulation keeps none).
void writeTraceGame(std::ostream& out, const TracedGame& traced, const GameState& g,
                    const LineEvaluation& lines, int total,
                    std::optional<long long> elapsedMs = std::nullopt);

}  // namespace velmo
