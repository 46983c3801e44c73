// The trace of a run, JSON Lines: the machine's setting, then one line per game paid out.
#pragma once

#include <functional>
#include <ostream>

#include "core/game_events.h"
#include "core/game_state.h"
#include "game/game_trace.h"
#include "platform/day_clock.h"

namespace velmo {

class TraceWriter : public GameEvents {
public:
    // `elapsedMs` gives the whole milliseconds of program time; without it the lines have no t_ms.
    // `dayClock` tells the switch-on time for the machine's line; without it the line has none.
    TraceWriter(std::ostream& out, std::function<long long()> elapsedMs,
                const DayClock* dayClock = nullptr);

    void settingDrawn(const GameState& g) override;
    void leverPulled(const GameState& g, long long pass) override;
    void gamePaid(const GameState& g, const LineEvaluation& lines, int total) override;

private:
    std::ostream& out_;
    std::function<long long()> elapsedMs_;
    const DayClock* dayClock_;
    TracedGame traced_;
};

}  // namespace velmo
