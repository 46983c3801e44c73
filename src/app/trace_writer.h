// The trace of a run, JSON Lines: the machine's setting, then one line per game paid out.
#pragma once

#include <array>
#include <functional>
#include <ostream>

#include "game/game_events.h"
#include "game/game_state.h"

namespace velmo {

class TraceWriter : public GameEvents {
public:
    // `elapsedMs` gives the whole milliseconds of program time; without it the lines have no t_ms.
    TraceWriter(std::ostream& out, std::function<long long()> elapsedMs);

    void settingDrawn(const GameState& g) override;
    void leverPulled(const GameState& g, long long pass) override;
    void gamePaid(const GameState& g, const LineEvaluation& lines, int total) override;

private:
    std::ostream& out_;
    std::function<long long()> elapsedMs_;
    long long games_ = 0;
    long long leverPass_ = 0;
    std::array<int, 6> leverFlags_{};
};

}  // namespace velmo
