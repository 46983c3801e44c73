// The trace of a run, written as its games are paid.
#include "session/trace_writer.h"

namespace velmo {

TraceWriter::TraceWriter(std::ostream& out, std::function<long long()> elapsedMs,
                         const DayClock* dayClock)
    : out_(out), elapsedMs_(std::move(elapsedMs)), dayClock_(dayClock) {}

void TraceWriter::settingDrawn(const GameState& g) {
    // The setting is drawn just after the first seeding read the clock, so it reads the same.
    TraceOrigin origin;
    if (dayClock_) origin.switchedOn = dayClock_->now();
    writeTraceMachine(out_, g, origin);
}

void TraceWriter::leverPulled(const GameState& g, long long pass) {
    noteLever(traced_, g, pass);
}

void TraceWriter::gamePaid(const GameState& g, const LineEvaluation& lines, int total) {
    ++traced_.game;
    traced_.medals = g.Medals;
    writeTraceGame(out_, traced_, g, lines, total,
                   elapsedMs_ ? std::optional<long long>(elapsedMs_()) : std::nullopt);
}

}  // namespace velmo
