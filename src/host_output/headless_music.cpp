// Ticking the music player as the program clock passes music ticks.
#include "host_output/headless_music.h"

#include "platform/time_costs.h"

namespace velmo {

HeadlessMusic::HeadlessMusic(ProgramClock& clock)
    : clock_(clock),
      player_(*this),
      tick_(cost::musicTickAt(clock.now())),
      nextTickAt_(cost::musicTickStart(tick_ + 1)) {
    // Most charges of the clock stay within the tick running: only a new tick has work.
    clockListener_ = clock_.addListener([this](Nanoseconds now) {
        if (now >= nextTickAt_) follow(now);
    });
}

HeadlessMusic::~HeadlessMusic() {
    clock_.removeListener(clockListener_);
}

void HeadlessMusic::attachRecording(BeeperRecording* recording) {
    recording_ = recording;
    if (recording_) recording_->append(player_.currentFrequency());
}

void HeadlessMusic::setTickListener(TickListener listener) {
    listener_ = std::move(listener);
    if (listener_) listener_(player_.currentFrequency(), 1);
}

void HeadlessMusic::sounded(int frequency, std::int64_t ticks) {
    if (recording_) recording_->append(frequency, ticks);
    if (listener_) listener_(frequency, ticks);
}

void HeadlessMusic::waitForTick() {
    clock_.advanceTo(cost::musicTickStart(cost::musicTickAt(clock_.now()) + 1));
}

void HeadlessMusic::follow(Nanoseconds now) {
    const std::int64_t target = cost::musicTickAt(now);
    while (tick_ < target) {
        // An idle player stays silent until the game plays again: pass the ticks in one go.
        if (player_.idle()) {
            sounded(0, target - tick_);
            tick_ = target;
            break;
        }
        player_.tick();
        ++tick_;
        // Nobody listening: the player's pitch need not be asked.
        if (recording_ || listener_) sounded(player_.currentFrequency(), 1);
    }
    nextTickAt_ = cost::musicTickStart(tick_ + 1);
}

}  // namespace velmo
