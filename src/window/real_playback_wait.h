// The game's waits for the music when the audio device plays it: each wait is for a tick really
// played by the audio thread, with the window's chores done around it. Should the device go
// away, the waits tick the player themselves, one tick of program time each, so the game goes on.
#pragma once

#include <atomic>
#include <functional>

#include "platform/music_player.h"

namespace velmo {

class RealPlaybackWait final : public PlaybackWait {
public:
    // Set before the game starts. `before` runs on the game thread before every wait (a picture
    // for the window), `after` once the tick has come (the program clock moved on by the time
    // waited); `ownTick` takes the device's place once it is gone.
    void setChores(std::function<void()> before, std::function<void()> after,
                   std::function<void()> ownTick) {
        before_ = std::move(before);
        after_ = std::move(after);
        ownTick_ = std::move(ownTick);
    }

    // Any thread: the device plays no more.
    void deviceLost() {
        lost_.store(true);
        ticks_.onTick();  // a wait in progress comes back and sees it
    }

    void waitForTick() override {
        if (before_) before_();
        if (lost_.load() && ownTick_) {
            ownTick_();
        } else {
            ticks_.waitForTick();
        }
        if (after_) after_();
    }
    void onTick() override { ticks_.onTick(); }

private:
    ThreadedPlaybackWait ticks_;
    std::atomic<bool> lost_{false};
    std::function<void()> before_;
    std::function<void()> after_;
    std::function<void()> ownTick_;
};

}  // namespace velmo
