// Trace lines.
#include "game/game_trace.h"

#include <string>

namespace velmo {
namespace {

// Writes the values as a JSON array, with a comma before each value but the first; an empty list
// gives [].
template <typename Values>
void writeList(std::ostream& out, const Values& values) {
    out << '[';
    bool first = true;
    for (int value : values) {
        if (!first) out << ',';
        out << value;
        first = false;
    }
    out << ']';
}

}  // namespace

void writeTraceMachine(std::ostream& out, const GameState& g, const TraceOrigin& origin) {
    // The seeds read the time rounded to the second, "hh:mm:ss".
    const std::string clock = clockText(origin.switchedOn);
    // Seconds since midnight, cut from fixed positions in the text: "01:02:03" gives 3600 + 120 +
    // 3 = 3723.
    const int second = std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 +
                       std::stoi(clock.substr(6, 2));
    out << "{\"machine_type\":" << g.MachineType << ",\"setting\":" << g.Setting
        << ",\"streak_chance\":" << g.StreakChance << ",\"player\":\"" << origin.player
        << "\",\"seed\":" << second << ",\"switched_on\":\"" << clock << "\"}\n";
}

// Copies the flags, moving indices 1..6 to 0..5, so the game's line can still show them when it is
// written after the payout. The game number and medals are left for the caller to set.
void noteLever(TracedGame& traced, const GameState& g, long long pass) {
    traced.leverPass = pass;
    for (int i = 1; i <= 6; ++i) traced.leverFlags[i - 1] = g.BonusFlags[i];
}

// Stops, balance and bonus counts are read from g at the moment of the call, while pass, flags and
// medals come from what was stored in traced.
void writeTraceGame(std::ostream& out, const TracedGame& traced, const GameState& g,
                    const LineEvaluation& lines, int total, std::optional<long long> elapsedMs) {
    out << "{\"game\":" << traced.game << ",\"pass\":" << traced.leverPass << ",\"flags\":";
    writeList(out, traced.leverFlags);
    out << ",\"stops\":";
    writeList(out, std::array<int, 3>{g.ReelPos[1], g.ReelPos[2], g.ReelPos[3]});
    out << ",\"pays\":";
    writeList(out, lines.pays);
    out << ",\"total\":" << total << ",\"medals\":" << traced.medals
        << ",\"balance\":" << g.PayoutBalance << ",\"big\":" << g.BigBonusCount
        << ",\"regular\":" << g.RegularBonusCount;
    // Without a time the key is left out altogether, not written as null.
    if (elapsedMs) out << ",\"t_ms\":" << *elapsedMs;
    out << "}\n";
}

}  // namespace velmo
