// Ticking the music player as the program clock passes music ticks.
#include "host_output/headless_music.h"

#include "platform/time_costs.h"

namespace velmo {

HeadlessMusic::HeadlessMusic(ProgramClock& clock)
    : clock_(clock), player_(*this), tick_(cost::musicTickAt(clock.now())) {
    listener_ = clock_.addListener([this](Nanoseconds now) { follow(now); });
}

HeadlessMusic::~HeadlessMusic() {
    clock_.removeListener(listener_);
}

void HeadlessMusic::attachRecording(BeeperRecording* recording) {
    recording_ = recording;
    if (recording_) recording_->append(player_.currentFrequency());
}

void HeadlessMusic::waitForTick() {
    clock_.advanceTo(cost::musicTickStart(cost::musicTickAt(clock_.now()) + 1));
}

void HeadlessMusic::follow(Nanoseconds now) {
    const std::int64_t target = cost::musicTickAt(now);
    while (tick_ < target) {
        // An idle player stays silent until the game plays again: pass the ticks in one go.
        if (player_.idle()) {
            if (recording_) recording_->append(0, target - tick_);
            tick_ = target;
            return;
        }
        player_.tick();
        ++tick_;
        if (recording_) recording_->append(player_.currentFrequency());
    }
}

}  // namespace velmo
