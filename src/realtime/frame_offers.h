// When the game thread hands a picture of the screen to the window: at every key read of the main
// loop, where the reel window has just been drawn whole, and at the display's rate while the game
// is busy elsewhere (a payout, start-up) or waiting. Only a screen that has changed is handed over.
#pragma once

#include <cstdint>

#include "platform/screen_services.h"
#include "realtime/frame_mailbox.h"
#include "realtime/real_time.h"

namespace velmo {

class FrameOffers {
public:
    // Passes closer together than this are taken as the reels turning, with frames of their own.
    static constexpr Nanoseconds kPassGap = 50'000'000;

    FrameOffers(const ScreenServices& screen, FrameMailbox& mailbox, const RealTime& realTime,
                Nanoseconds frameInterval);

    // At the key read of a pass.
    void passRead();
    // Inside long work or a short wait: at most once a frame interval, and only between passes.
    void duringWork();
    // Before a wait of unknown length and at the end: whatever has changed, now.
    void beforeWaiting();

private:
    bool changed() const { return screen_.changeCount() != offeredChange_; }
    void offer(Nanoseconds now);

    const ScreenServices& screen_;
    FrameMailbox& mailbox_;
    const RealTime& realTime_;
    Nanoseconds frameInterval_;
    std::uint64_t offeredChange_;
    bool offeredOnce_ = false;
    Nanoseconds offeredAt_ = 0;
    Nanoseconds passAt_ = 0;
    bool passSeen_ = false;
};

}  // namespace velmo
