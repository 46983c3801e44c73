// When the game thread hands the window a picture: whole reel windows at key reads, the display's
// rate between passes, everything before a wait, and never an unchanged screen.
#include "realtime/frame_offers.h"

#include <gtest/gtest.h>

#include "fake_real_time.h"

namespace velmo {
namespace {

constexpr Nanoseconds kMs = 1'000'000;
// The least time between two pictures posted during work.
constexpr Nanoseconds kFrame = 16 * kMs;

// The members are built in the order they stand in, and offers needs screen, mailbox and real, so
// it comes last. The mailbox callback captures this, so the struct must stay where it was built.
struct Offers {
    ProgramClock clock;
    ScreenServices screen{clock};
    FakeRealTime real;
    int posts = 0;
    FrameMailbox mailbox{[this] { ++posts; }};
    FrameOffers offers{screen, mailbox, real, kFrame};

    void change() { screen.printText("A", PrintEnd::noEnd); }
};

TEST(FrameOffers, AKeyReadPostsTheScreenOnlyWhenItChanged) {
    Offers o;
    o.change();
    o.offers.passRead();
    EXPECT_EQ(o.posts, 1);
    o.offers.passRead();
    EXPECT_EQ(o.posts, 1);
    o.change();
    o.offers.passRead();
    EXPECT_EQ(o.posts, 2);
}

TEST(FrameOffers, WorkBetweenPassesPostsAtTheDisplaysRateOnceThePassesHaveStopped) {
    Offers o;
    o.offers.passRead();
    o.change();
    // One millisecond short of the gap since the last key read, so the change is held back. The
    // next 2 ms bring it to one past the gap, and the same change is then posted.
    o.real.pass(FrameOffers::kPassGap - kMs);
    o.offers.duringWork();
    EXPECT_EQ(o.posts, 0) << "the reels are turning: their frames come at the key reads";
    o.real.pass(2 * kMs);
    o.offers.duringWork();
    EXPECT_EQ(o.posts, 1);
    o.change();
    o.real.pass(kFrame - kMs);
    o.offers.duringWork();
    EXPECT_EQ(o.posts, 1) << "within one frame of the last picture";
    // Exactly one frame after the last picture is enough; a millisecond earlier was not.
    o.real.pass(kMs);
    o.offers.duringWork();
    EXPECT_EQ(o.posts, 2);
    o.real.pass(kFrame);
    o.offers.duringWork();
    EXPECT_EQ(o.posts, 2) << "nothing changed";
}

TEST(FrameOffers, BeforeAWaitEveryChangeIsPostedAtOnce) {
    Offers o;
    o.offers.beforeWaiting();
    EXPECT_EQ(o.posts, 1) << "the first picture, even of an empty screen";
    o.offers.beforeWaiting();
    EXPECT_EQ(o.posts, 1);
    o.change();
    o.offers.beforeWaiting();
    EXPECT_EQ(o.posts, 2);
}

TEST(FrameMailbox, TheWindowTakesTheNewestCopyOnce) {
    ProgramClock clock;
    ScreenServices screen(clock);
    // The mailbox also works without a callback; the picture is then simply fetched by take.
    FrameMailbox mailbox(nullptr);
    ScreenPicture picture;
    EXPECT_FALSE(mailbox.take(picture));
    screen.printText("A", PrintEnd::noEnd);
    mailbox.post(screen);
    screen.printText("B", PrintEnd::noEnd);
    screen.setGraphicsShown(false);
    // Replaces the first picture, which nobody has taken yet: the pictures do not queue up.
    mailbox.post(screen);
    screen.printText("C", PrintEnd::noEnd);  // after the post: not in the picture
    ASSERT_TRUE(mailbox.take(picture));
    EXPECT_EQ(picture.text.cell(1, 1).byte1, 'A');
    EXPECT_EQ(picture.text.cell(1, 2).byte1, 'B');
    EXPECT_EQ(picture.text.cell(1, 3).byte1, ' ');
    EXPECT_FALSE(picture.graphicsShown);
    // Taking a picture empties the mailbox, so a second take finds nothing until the next post.
    EXPECT_FALSE(mailbox.take(picture));
}

TEST(FrameMailbox, APictureKnowsWhetherItBlinks) {
    ProgramClock clock;
    ScreenServices screen(clock);
    FrameMailbox mailbox(nullptr);
    ScreenPicture picture;
    screen.printText("A", PrintEnd::noEnd);
    mailbox.post(screen);
    ASSERT_TRUE(mailbox.take(picture));
    EXPECT_FALSE(picture.hasBlinking());
    // The text printed in the starting colour did not blink; one character in colour 23 is enough
    // to make the whole picture count as blinking.
    screen.setTextColour(23);
    screen.printText("B", PrintEnd::noEnd);
    mailbox.post(screen);
    ASSERT_TRUE(mailbox.take(picture));
    EXPECT_TRUE(picture.hasBlinking());
}

}  // namespace
}  // namespace velmo
