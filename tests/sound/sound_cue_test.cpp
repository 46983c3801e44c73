// Which sound cue plays when: the music texts a payout, a bet and the coin-out ending play, the
// mode they leave the beeper in, and the notes still waiting at a bonus's first medal. The
// player's calls are recorded on their way in: the test program is linked with the player's
// playMusic, queuedNotes and ringBell wrapped (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/game_fixture.h"
#include "host_output/headless_music.h"
#include "lottery/flag_lottery.h"
#include "payout/paylines.h"
#include "payout/payout_delivery.h"
#include "platform/program_clock.h"
#include "sound/sound_cues.h"

namespace {

struct MusicCall {
    std::string what;  // the text played, "bell", or "queued N"
    velmo::MusicMode modeAfter = velmo::MusicMode::Foreground;
};

std::vector<MusicCall>& calls() {
    static std::vector<MusicCall> recorded;
    return recorded;
}

}  // namespace

// The linker's --wrap sends the game's calls here; each goes on to the player itself.
extern "C" {
void __real__ZN5velmo11MusicPlayer9playMusicESt17basic_string_viewIcSt11char_traitsIcEE(
    velmo::MusicPlayer* player, std::string_view text);
int __real__ZNK5velmo11MusicPlayer11queuedNotesEv(const velmo::MusicPlayer* player);
void __real__ZN5velmo11MusicPlayer8ringBellEv(velmo::MusicPlayer* player);

void __wrap__ZN5velmo11MusicPlayer9playMusicESt17basic_string_viewIcSt11char_traitsIcEE(
    velmo::MusicPlayer* player, std::string_view text) {
    __real__ZN5velmo11MusicPlayer9playMusicESt17basic_string_viewIcSt11char_traitsIcEE(player,
                                                                                       text);
    calls().push_back({std::string(text), player->settings().mode});
}
int __wrap__ZNK5velmo11MusicPlayer11queuedNotesEv(const velmo::MusicPlayer* player) {
    const int notes = __real__ZNK5velmo11MusicPlayer11queuedNotesEv(player);
    calls().push_back({"queued " + std::to_string(notes), player->settings().mode});
    return notes;
}
void __wrap__ZN5velmo11MusicPlayer8ringBellEv(velmo::MusicPlayer* player) {
    __real__ZN5velmo11MusicPlayer8ringBellEv(player);
    calls().push_back({"bell", player->settings().mode});
}
}

namespace velmo {
namespace {

constexpr MusicMode kFore = MusicMode::Foreground;
constexpr MusicMode kBack = MusicMode::Background;

// A machine with a beeper on a program clock and nothing else, its reels stopped at `stops`.
class SoundCues : public ::testing::Test {
protected:
    void SetUp() override {
        g_.host.music = &music_.player();
        calls().clear();
    }
    void stopAt(int left, int centre, int right) {
        g_.ReelPos = {0, static_cast<int16>(left), static_cast<int16>(centre),
                      static_cast<int16>(right)};
        g_.ReelState = {0, 1, 1, 1};
    }
    // The calls recorded since the last look.
    std::vector<MusicCall> taken() {
        std::vector<MusicCall> out;
        out.swap(calls());
        return out;
    }
    static std::vector<MusicCall> repeated(int times, const MusicCall& call) {
        return std::vector<MusicCall>(static_cast<std::size_t>(times), call);
    }

    ProgramClock clock_;
    HeadlessMusic music_{clock_};
    GameState g_ = testing::freshMachine();
};

void expectCalls(const std::vector<MusicCall>& actual, const std::vector<MusicCall>& expected) {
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
    const std::vector<MusicCall> actual = taken();
    std::vector<MusicCall> expected{{"queued 0", kFore}, {RegularBonusMusic, kBack}};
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
    const std::vector<MusicCall> all = taken();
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
    const std::vector<MusicCall> win = taken();
    ASSERT_FALSE(win.empty());
    expectCalls({win.front()}, {{MedalCue, kFore}});
}

TEST_F(SoundCues, TheCoinOutEndingRingsFiftyBellsAndPlaysNoMusic) {
    stopAt(5, 5, 5);  // no line pays
    g_.Medals = 0;
    ASSERT_EQ(payOut(g_), PayoutEnd::coinOut);
    expectCalls(taken(), repeated(50, {"bell", kFore}));
}

}  // namespace
}  // namespace velmo
