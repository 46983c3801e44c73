// Deciding when the game thread posts a picture of the screen.
#include "realtime/frame_offers.h"

namespace velmo {

// Compares the screen's change count with the one last posted to decide whether a picture is due;
// each post goes through offer, which notes the count and the time.
FrameOffers::FrameOffers(const ScreenServices& screen, FrameMailbox& mailbox,
                         const RealTime& realTime, Nanoseconds frameInterval)
    : screen_(screen),
      mailbox_(mailbox),
      realTime_(realTime),
      frameInterval_(frameInterval),
      offeredChange_(screen.changeCount()) {}

void FrameOffers::passRead() {
    const Nanoseconds now = realTime_.now();
    // Noted even when nothing has changed, because duringWork holds back for 50 ms after any pass.
    passAt_ = now;
    passSeen_ = true;
    if (changed()) offer(now);
}

void FrameOffers::duringWork() {
    if (!changed() && offeredOnce_) return;
    const Nanoseconds now = realTime_.now();
    if (passSeen_ && now - passAt_ < kPassGap) return;
    if (offeredOnce_ && now - offeredAt_ < frameInterval_) return;
    offer(now);
}

void FrameOffers::beforeWaiting() {
    // The first picture goes out even if the screen has not changed since construction.
    if (changed() || !offeredOnce_) offer(realTime_.now());
}

void FrameOffers::offer(Nanoseconds now) {
    offeredChange_ = screen_.changeCount();
    offeredAt_ = now;
    offeredOnce_ = true;
    mailbox_.post(screen_);
}

}  // namespace velmo
