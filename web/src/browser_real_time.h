// Real time in the page: the browser's clock, and a sleep that gives the browser its turn, frame
// by frame, doing the page's chores at every frame until the moment has come.
#pragma once

#include <functional>

#include "realtime/real_time.h"

namespace velmo {

class BrowserRealTime final : public RealTime {
public:
    // `chores` runs after every frame the sleep gave the browser.
    explicit BrowserRealTime(std::function<void()> chores) : chores_(std::move(chores)) {}

    Nanoseconds now() const override;
    // Waits frame by frame; a hurried clock only gives the browser a turn and returns.
    void sleepUntil(Nanoseconds time) override;

    // Hurried, the game runs as fast as it can (a page being left finishes its game).
    void setHurried(bool hurried) { hurried_ = hurried; }
    bool hurried() const { return hurried_; }

    // One frame given to the browser, then the chores.
    void waitFrame();

private:
    std::function<void()> chores_;
    bool hurried_ = false;
};

}  // namespace velmo
