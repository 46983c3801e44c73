// The game's waits for the music when the audio device plays it: each wait is for a tick really
// played by the audio thread, with the window's chores done around it. Should the device go
// away, or stall so that no tick comes for a while, the waits tick the player themselves, one
// tick of program time each, so the game goes on; a request to stop ends a wait at once.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "platform/music_player.h"

namespace velmo {

class RealPlaybackWait final : public PlaybackWait {
public:
    // A device plays a tick every few milliseconds; none for this long is a stalled device.
    static constexpr std::chrono::milliseconds kStallLimit{500};
    // How often a wait looks at the stop request.
    static constexpr std::chrono::milliseconds kStopCheck{20};

    // Set before the game starts. `before` runs on the game thread before every wait (a picture
    // for the window), `after` once the tick has come (the program clock moved on by the time
    // waited); `ownTick` takes the device's place once it is gone.
    void setChores(std::function<void()> before, std::function<void()> after,
                   std::function<void()> ownTick) {
        before_ = std::move(before);
        after_ = std::move(after);
        ownTick_ = std::move(ownTick);
    }
    // Told once, on the game thread, when the device is given up for a stall.
    void setStallHandler(std::function<void()> stalled) { stalled_ = std::move(stalled); }
    void setStopRequest(const std::atomic<bool>* stop) { stop_ = stop; }
    void setStallLimit(std::chrono::nanoseconds limit) { stallLimit_ = limit; }
    // While `held` says so (the pause holds the device still) no tick is due: no stall.
    void setHold(std::function<bool()> held) { held_ = std::move(held); }

    // Any thread: the device plays no more.
    void deviceLost() {
        lost_.store(true);
        ticks_.onTick();  // a wait in progress comes back and sees it
    }
    // Whether the waits tick by themselves now; the audio thread then plays silence.
    bool lost() const { return lost_.load(); }

    void waitForTick() override {
        if (before_) before_();
        if (!lost_.load() && !waitForDevice()) {
            if (!stopped() && !lost_.exchange(true) && stalled_) stalled_();
        }
        if (lost_.load() || stopped()) {
            if (ownTick_) ownTick_();
        }
        if (after_) after_();
    }
    void onTick() override { ticks_.onTick(); }

private:
    bool stopped() const { return stop_ && stop_->load(); }

    // True once the device has played a tick; false after the stall limit or a stop request.
    bool waitForDevice() {
        for (std::chrono::nanoseconds waited{0}; waited < stallLimit_;) {
            if (stopped()) return false;
            if (ticks_.waitForTickFor(std::min<std::chrono::nanoseconds>(kStopCheck, stallLimit_)))
                return !lost_.load();
            if (!held_ || !held_()) waited += kStopCheck;
        }
        return false;
    }

    ThreadedPlaybackWait ticks_;
    std::atomic<bool> lost_{false};
    const std::atomic<bool>* stop_ = nullptr;
    std::chrono::nanoseconds stallLimit_ = kStallLimit;
    std::function<void()> before_;
    std::function<void()> after_;
    std::function<void()> ownTick_;
    std::function<void()> stalled_;
    std::function<bool()> held_;
};

}  // namespace velmo
