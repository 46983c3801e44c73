// Real time in the page: the browser's clock, and a sleep that gives the browser its turn until
// the moment has come, doing the page's chores before and after: the game asks for no animation
// frames, and the browser draws only when the canvas has changed.
#pragma once

#include <functional>
#include <optional>

#include "realtime/real_time.h"

namespace velmo {

class BrowserRealTime final : public RealTime {
public:
    // `chores` runs around every turn a wait gives the browser.
    explicit BrowserRealTime(std::function<void()> chores) : chores_(std::move(chores)) {}

    Nanoseconds now() const override;
    // Waits in turns of at least a frame's time; a hurried clock only gives the browser its turn
    // when one is due.
    void sleepUntil(Nanoseconds time) override;

    // Hurried, the game runs as fast as it can (a page being left finishes its game).
    void setHurried(bool hurried) { hurried_ = hurried; }
    bool hurried() const { return hurried_; }

    // The browser's turn until the page has something for the game or `until` (on this clock)
    // has come, then the chores: a wait that costs no frames while nothing is drawn.
    void waitIdle(std::optional<Nanoseconds> until);
    // A turn given to the browser at once, then the chores.
    void giveTurn();
    // Whether the game has kept the browser waiting for kTurnInterval since its last turn.
    bool turnDue() const { return now() - lastTurn_ >= kTurnInterval; }

    // A game at full speed gives the browser a turn at least this often, to keep it responsive.
    static constexpr Nanoseconds kTurnInterval = 25'000'000;
    // The shortest of the pace's sleeps, two display frames: the game's steps are a few
    // milliseconds apart, and the browser is woken about once a pass of the reels (28 a second)
    // rather than at every step.
    static constexpr Nanoseconds kShortestSleep = 1'000'000'000 / 30;

private:
    std::function<void()> chores_;
    bool hurried_ = false;
    Nanoseconds lastTurn_ = 0;
};

}  // namespace velmo
