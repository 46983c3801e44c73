// Which sound cue plays when: the music texts a payout, a bet and the coin-out ending play, the
// mode they leave the beeper in, and the notes still waiting at a bonus's first medal. A listener
// on the player records the game's calls as they return.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/game_fixture.h"
#include "host_output/headless_music.h"
#include "lottery/flag_lottery.h"
#include "payout/paylines.h"
#include "payout/payout_delivery.h"
#include "platform/fault.h"
#include "platform/program_clock.h"
#include "sound/sound_cues.h"

namespace velmo {
namespace {

constexpr MusicMode kFore = MusicMode::Foreground;
constexpr MusicMode kBack = MusicMode::Background;

struct HeardCall {
    std::string what;  // the text played, "bell", or "queued N"
    MusicMode modeAfter = kFore;
};

HeardCall heard(const MusicCall& call) {
    switch (call.kind) {
        case MusicCall::Kind::Played:
            return {std::string(call.text), call.after.mode};
        case MusicCall::Kind::Counted:
            return {"queued " + std::to_string(call.notes), call.after.mode};
        case MusicCall::Kind::Bell:
            break;
    }
    return {"bell", call.after.mode};
}

// A machine with a beeper on a program clock and nothing else, its reels stopped at `stops`.
class SoundCues : public ::testing::Test {
protected:
    void SetUp() override {
        g_.host.music = &music_.player();
        music_.player().addListener(
            [this](const MusicCall& call) { calls_.push_back(heard(call)); });
    }
    void stopAt(int left, int centre, int right) {
        g_.ReelPos = {0, static_cast<int16>(left), static_cast<int16>(centre),
                      static_cast<int16>(right)};
        g_.ReelState = {0, 1, 1, 1};
    }
    // The calls recorded since the last look.
    std::vector<HeardCall> taken() {
        std::vector<HeardCall> out;
        out.swap(calls_);
        return out;
    }
    static std::vector<HeardCall> repeated(int times, const HeardCall& call) {
        return std::vector<HeardCall>(static_cast<std::size_t>(times), call);
    }

    std::vector<HeardCall> calls_;
    ProgramClock clock_;
    HeadlessMusic music_{clock_};
    Machine g_ = testing::freshMachine();
};

void expectCalls(const std::vector<HeardCall>& actual, const std::vector<HeardCall>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].what, expected[i].what) << "call " << i;
        EXPECT_EQ(actual[i].modeAfter, expected[i].modeAfter)
            << "call " << i << ": " << actual[i].what;
    }
}

TEST_F(SoundCues, AnOrdinaryWinClicksEveryMedalInTheForeground) {
    stopAt(3, 19, 8);  // 3-3-3 on the top line
    const int total = gameTotal(evaluateLines(g_));
    ASSERT_GT(total, 0);
    payOut(g_);
    expectCalls(taken(), repeated(total, {MedalCue, kFore}));
}

TEST_F(SoundCues, ARegularBonusStartsItsMusicAtTheFirstMedalWhenTheQueueIsEmpty) {
    stopAt(1, 1, 2);
    g_.BonusFlags[kRegularBonusFlag] = 1;
    payOut(g_);
    const std::vector<HeardCall> actual = taken();
    std::vector<HeardCall> expected{{"queued 0", kFore}, {RegularBonusMusic, kBack}};
    // Nothing moves the clock on here, so the music is still queued at every later medal.
    const int notes = music_.player().queuedNotes();
    ASSERT_GT(notes, 0);
    for (int medal = 2; medal <= 90; ++medal) {
        expected.push_back({"queued " + std::to_string(notes), kBack});
    }
    expectCalls(actual, expected);
}

TEST_F(SoundCues, ABigBonusPlaysTheFanfareInTheBackgroundAndTheMusicWaitsForIt) {
    stopAt(1, 1, 1);
    g_.BonusFlags[kBigBonusFlag] = 1;
    payOut(g_);
    const std::vector<HeardCall> all = taken();
    ASSERT_EQ(all.size(), 4u + 365u);
    expectCalls({all.begin(), all.begin() + 4}, {{BackgroundSwitch, kBack},
                                                 {BigBonusFanfare, kBack},
                                                 {BigBonusFanfare, kBack},
                                                 {BigBonusFanfare, kBack}});
    // Three fanfares of 16 entries overfill the 38-entry queue: the third waits for room, so at
    // the first medal 16 of their tones still wait, and the bonus music does not start.
    EXPECT_EQ(all[4].what, "queued 16");
    for (std::size_t i = 4; i < all.size(); ++i)
        EXPECT_EQ(all[i].what.rfind("queued ", 0), 0u) << i;
}

TEST_F(SoundCues, TheBetAfterABonusKeepsTheBackgroundUntilTheNextMedalClick) {
    stopAt(1, 1, 2);
    g_.BonusFlags[kRegularBonusFlag] = 1;
    payOut(g_);
    taken();
    placeBet(g_);
    expectCalls(taken(), repeated(3, {BetCue, kBack}));
    g_.BonusFlags = {};
    stopAt(3, 19, 8);
    payOut(g_);
    const std::vector<HeardCall> win = taken();
    ASSERT_FALSE(win.empty());
    expectCalls({win.front()}, {{MedalCue, kFore}});
}

TEST_F(SoundCues, TheCoinOutEndingRingsFiftyBellsAndPlaysNoMusic) {
    stopAt(5, 5, 5);  // no line pays
    g_.Medals = 0;
    ASSERT_EQ(payOut(g_), PayoutEnd::coinOut);
    expectCalls(taken(), repeated(50, {"bell", kFore}));
}

// The listeners the recording above relies on: each hears every call that returns, in the order
// they were added; a removed one hears nothing more, and a faulty text that raised is not told.
TEST(MusicPlayerListeners, HearEveryReturnedCallInTheirOrderUntilRemoved) {
    ProgramClock clock;
    HeadlessMusic music{clock};
    MusicPlayer& player = music.player();
    std::vector<std::string> log;
    const auto first = player.addListener(
        [&](const MusicCall& call) { log.push_back("first " + heard(call).what); });
    player.addListener([&](const MusicCall& call) { log.push_back("second " + heard(call).what); });
    player.playMusic(MedalCue);
    player.removeListener(first);
    const int notes = player.queuedNotes();
    EXPECT_THROW(player.playMusic("MBCDX"), Fault);
    player.ringBell();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "first " + std::string(MedalCue), "second " + std::string(MedalCue),
                       "second queued " + std::to_string(notes), "second bell"}));
}

}  // namespace
}  // namespace velmo
