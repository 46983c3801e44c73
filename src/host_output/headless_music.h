// The music player of a headless run, driven by the program clock: every music tick the clock
// passes ticks the player once, and the game's waits for the music move the clock on.
#pragma once

#include <cstdint>
#include <functional>

#include "host_output/beeper_recording.h"
#include "platform/music_player.h"
#include "platform/program_clock.h"

namespace velmo {

// Owns the player it drives, so the player's wait and the wait's player come into being
// together. Listens to the clock for as long as it lives.
class HeadlessMusic final : public PlaybackWait {
public:
    explicit HeadlessMusic(ProgramClock& clock);
    ~HeadlessMusic() override;
    HeadlessMusic(const HeadlessMusic&) = delete;
    HeadlessMusic& operator=(const HeadlessMusic&) = delete;

    MusicPlayer& player() { return player_; }
    const MusicPlayer& player() const { return player_; }

    // From now on every tick's frequency goes to `recording` (nullptr stops recording). The
    // tick running now is recorded at once, so a recording attached at time 0 holds tick t at
    // index t, in step with the program clock.
    void attachRecording(BeeperRecording* recording);
    // From now on every tick's frequency is also told to `listener` (an audio device's feed), on
    // the thread that moves the clock; the tick running now is told at once.
    using TickListener = std::function<void(int frequency, std::int64_t ticks)>;
    void setTickListener(TickListener listener);

    // The tick the player has reached: the one running at the clock's time.
    std::int64_t tick() const { return tick_; }

    // Moves the clock to the start of the next music tick.
    void waitForTick() override;

private:
    void follow(Nanoseconds now);
    void sounded(int frequency, std::int64_t ticks);

    ProgramClock& clock_;
    ProgramClock::ListenerId clockListener_ = 0;
    MusicPlayer player_;
    std::int64_t tick_;
    Nanoseconds nextTickAt_;  // the start of tick tick_ + 1
    BeeperRecording* recording_ = nullptr;
    TickListener listener_;
};

}  // namespace velmo
