// Real time in the page: the browser's clock, and a sleep that gives the browser its turn, frame
// by frame, doing the page's chores at every frame until the moment has come.
#pragma once

#include <functional>
#include <optional>

#include "realtime/real_time.h"

namespace velmo {

class BrowserRealTime final : public RealTime {
public:
    // `chores` runs after every frame the sleep gave the browser.
    explicit BrowserRealTime(std::function<void()> chores) : chores_(std::move(chores)) {}

    Nanoseconds now() const override;
    // Waits frame by frame; a hurried clock only gives the browser its turn when one is due.
    void sleepUntil(Nanoseconds time) override;

    // Hurried, the game runs as fast as it can (a page being left finishes its game).
    void setHurried(bool hurried) { hurried_ = hurried; }
    bool hurried() const { return hurried_; }

    // The browser's next animation frame given to it, then the chores.
    void waitFrame();
    // The browser's turn until the page has something for the game or `until` (on this clock)
    // has come, then the chores: a wait that costs no frames while nothing is drawn.
    void waitIdle(std::optional<Nanoseconds> until);
    // A turn given to the browser at once, then the chores.
    void giveTurn();
    // Whether the game has kept the browser waiting for kTurnInterval since its last turn.
    bool turnDue() const { return now() - lastTurn_ >= kTurnInterval; }

    // A game at full speed gives the browser a turn at least this often, to keep it responsive.
    static constexpr Nanoseconds kTurnInterval = 25'000'000;

private:
    std::function<void()> chores_;
    bool hurried_ = false;
    Nanoseconds lastTurn_ = 0;
};

}  // namespace velmo
