// The music player: its queue, the foreground wait, the bell, and its two drivers, the program
// clock of a headless run and a second thread standing in for an audio callback.
#include "platform/music_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host_output/beeper_recording.h"
#include "host_output/headless_music.h"
#include "platform/fault.h"
#include "platform/time_costs.h"

namespace velmo {

static void PrintTo(const MusicEntry& entry, std::ostream* os) {
    *os << (entry.isTone() ? "tone " + std::to_string(entry.frequency) + " Hz" : "rest") << " x"
        << entry.ticks;
}

static void PrintTo(const BeeperRecording::Run& run, std::ostream* os) {
    *os << run.frequency << " Hz x" << run.ticks;
}

namespace {

constexpr const char* kMedalCue = "MFT255L64O2AN0";
constexpr const char* kBetCue = "T255O4L32AN0";

// A player of its own, ticked by hand, as a reference for the headless one.
class TickingWait final : public PlaybackWait {
public:
    void waitForTick() override { player->tick(); }
    MusicPlayer* player = nullptr;
};

// A headless run from program time 0, recording from the start.
struct HeadlessRun {
    HeadlessRun() { music.attachRecording(&recording); }

    MusicPlayer& player() { return music.player(); }
    std::int64_t tick() const { return cost::musicTickAt(clock.now()); }
    // Lets `ticks` music ticks pass, as the game's drawing would.
    void passTicks(std::int64_t ticks) {
        clock.advanceTo(cost::musicTickStart(music.tick() + ticks));
    }

    ProgramClock clock;
    HeadlessMusic music{clock};
    BeeperRecording recording;
};

TEST(MusicPlayer, AMedalCueOnAnEmptyQueueReturnsAtOnce) {
    HeadlessRun run;
    run.player().playMusic(kMedalCue);
    EXPECT_EQ(run.clock.now(), 0);
    EXPECT_EQ(run.player().waitingEntries(),
              (std::vector<MusicEntry>{MusicEntry::tone(440, 4), MusicEntry::rest(5)}));
    EXPECT_TRUE(run.player().running());
    EXPECT_EQ(run.player().queuedNotes(), 1);
    EXPECT_EQ(run.player().currentFrequency(), 0) << "the first entry starts on the next tick";
}

// Where the clock stands after each text, played one after another from an empty queue at
// time 0 with no other time passing. Worked from the rule: a foreground text returns once
// (tones not yet started | ticks left of the sounding entry, this tick included) < 2.
TEST(MusicPlayer, ForegroundTextsReturnWhenAtMostOneToneWaitsAndTheLastTickSounds) {
    struct Case {
        const char* name;
        std::vector<const char*> texts;
        std::vector<std::int64_t> ticksAtReturn;
    };
    const Case cases[] = {
        {"one note", {"MFT120L4C"}, {0}},
        // Two quarters (175 sounding + 25 rest each): the second note still waits, the first
        // is at its last tick, tick 175.
        {"two notes", {"MFT120L4CC"}, {175}},
        // Three: the second tone starts at tick 201 and sounds to tick 375.
        {"three notes", {"MFT120L4CCC"}, {375}},
        {"two legato notes", {"MFMLT120L4CC"}, {200}},
        {"two medal cues", {kMedalCue, kMedalCue}, {0, 4}},
        // A payout: the bet's three cues (9 sounding, 1 rest, 11 rest) in foreground mode, then
        // two medals. Each waits for the tone before its own: ticks 1-9, 22-30, 43-51, 64-67.
        {"bet and two medals",
         {"MF", kBetCue, kBetCue, kBetCue, kMedalCue, kMedalCue},
         {0, 0, 9, 30, 51, 67}},
        // A foreground text after background music waits for the music, not for itself.
        {"medal after music", {"MBT120L4C", kMedalCue}, {0, 175}},
        {"rests alone", {"MFP4P4"}, {0}},
    };
    for (const auto& c : cases) {
        HeadlessRun run;
        std::vector<std::int64_t> ticks;
        for (const char* text : c.texts) {
            run.player().playMusic(text);
            ticks.push_back(run.tick());
        }
        EXPECT_EQ(ticks, c.ticksAtReturn) << c.name;
        EXPECT_EQ(run.clock.now(), cost::musicTickStart(c.ticksAtReturn.back())) << c.name;
    }
}

TEST(MusicPlayer, TheBetCuesOfAPayoutCostTheirProgramTime) {
    HeadlessRun run;
    for (int medal = 0; medal < 3; ++medal) run.player().playMusic(kBetCue);
    run.player().playMusic(kMedalCue);
    run.player().playMusic(kMedalCue);
    EXPECT_EQ(run.clock.now(), cost::musicTickStart(67));
    EXPECT_EQ(run.clock.now(), 111'666'667);
    // The last medal's tone is at its last tick; its rest and the second medal follow.
    EXPECT_EQ(run.player().currentFrequency(), 440);
    EXPECT_EQ(run.player().ticksLeft(), 1);
    EXPECT_EQ(run.player().queuedNotes(), 1);
}

TEST(MusicPlayer, InBackgroundModeTheBetCuesQueueWithoutWaiting) {
    HeadlessRun run;
    run.player().playMusic("MB");
    for (int medal = 0; medal < 3; ++medal) run.player().playMusic(kBetCue);
    EXPECT_EQ(run.clock.now(), 0);
    EXPECT_EQ(run.player().queuedNotes(), 3);
    EXPECT_EQ(run.player().waitingEntries().size(), 9u);
}

TEST(MusicPlayer, QueuedNotesLeavesOutTheSoundingToneAndRests) {
    HeadlessRun run;
    run.player().playMusic("MBT120L4CP4");
    EXPECT_EQ(run.player().queuedNotes(), 1);
    run.passTicks(1);
    EXPECT_EQ(run.player().currentFrequency(), 1047);
    EXPECT_EQ(run.player().queuedNotes(), 0);
    EXPECT_EQ(run.player().waitingEntries(),
              (std::vector<MusicEntry>{MusicEntry::rest(25), MusicEntry::rest(200)}));
}

TEST(MusicPlayer, EntriesFollowEachOtherTickByTickAndThePlayerStops) {
    HeadlessRun run;
    run.player().playMusic("MBT120L4CMSD");
    run.passTicks(500);
    // Tick 0 before the start, C 175 + 25, D 150 + 50, then silence from the stop at tick 401.
    const std::vector<BeeperRecording::Run> expected = {
        {0, 1}, {1047, 175}, {0, 25}, {1175, 150}, {0, 50 + 100}};
    EXPECT_EQ(run.recording.runs(), expected);
    EXPECT_FALSE(run.player().running());
    EXPECT_TRUE(run.player().idle());
}

TEST(MusicPlayer, RestsAloneWaitForTheNextTextWithATone) {
    HeadlessRun run;
    run.player().playMusic("MBP4");
    EXPECT_FALSE(run.player().running());
    run.passTicks(1000);
    EXPECT_EQ(run.player().waitingEntries(), (std::vector<MusicEntry>{MusicEntry::rest(200)}));
    run.player().playMusic("MLC");
    run.passTicks(500);
    const std::vector<BeeperRecording::Run> expected = {{0, 1 + 1000 + 200}, {1047, 200}, {0, 100}};
    EXPECT_EQ(run.recording.runs(), expected);
}

TEST(MusicPlayer, ALongTextWaitsForRoomInTheQueue) {
    // Sixty sixty-fourths, 4 ticks each with no rest. The queue's 38 places hold the sounding note
    // and 37 waiting ones, so the last note has room once the 23rd has started, at tick 1 + 22 x 4.
    std::string text = "MBT255L64";
    for (int note = 0; note < 30; ++note) text += "CD";
    HeadlessRun run;
    run.player().playMusic(text);
    const int waiting = MusicPlayer::kQueueCapacity - 1;
    const int sounding = 60 - waiting;
    EXPECT_EQ(run.tick(), 1 + (sounding - 1) * 4);
    EXPECT_EQ(run.player().queuedNotes(), waiting);
    run.passTicks(1000);
    int tones = 0;
    for (const auto& r : run.recording.runs()) {
        if (r.frequency == 0) continue;
        ++tones;
        EXPECT_EQ(r.ticks, 4);
    }
    EXPECT_EQ(tones, 60);
}

TEST(MusicPlayer, TheSoundingEntryHoldsOneOfTheQueuesPlaces) {
    // Thirty-eight notes fill the queue before the player starts; once the first sounds, the
    // queue still holds 38 entries and a 39th waits until the first has ended.
    std::string text = "MBT255L64";
    for (int note = 0; note < 39; ++note) text += "C";
    HeadlessRun run;
    run.player().playMusic(text);
    EXPECT_EQ(run.tick(), 1 + 4);
    EXPECT_EQ(run.player().waitingEntries().size() + 1, std::size_t{MusicPlayer::kQueueCapacity});
}

TEST(MusicPlayer, TheBellRingsOnlyAfterTheMusicHasEnded) {
    HeadlessRun run;
    run.player().playMusic("MBT120L4C");
    run.player().ringBell();
    // C sounds ticks 1-175 and rests to 200; the player stops at 201 and the bell starts at 202.
    const std::int64_t bellStart = 202;
    EXPECT_EQ(run.tick(), bellStart + MusicPlayer::kBellTicks + MusicPlayer::kBellPauseTicks);
    const std::vector<BeeperRecording::Run> expected = {
        {0, 1},
        {1047, 175},
        {0, 26},
        {MusicPlayer::kBellFrequency, MusicPlayer::kBellTicks},
        {0, MusicPlayer::kBellPauseTicks + 1}};
    EXPECT_EQ(run.recording.runs(), expected);
    EXPECT_TRUE(run.player().idle());
}

TEST(MusicPlayer, FiftyBellsAreFiftyBeeps) {
    HeadlessRun run;
    for (int beep = 0; beep < 50; ++beep) run.player().ringBell();
    int beeps = 0;
    for (const auto& r : run.recording.runs()) {
        if (r.frequency == 0) {
            continue;
        }
        ++beeps;
        EXPECT_EQ(r, (BeeperRecording::Run{MusicPlayer::kBellFrequency, MusicPlayer::kBellTicks}));
    }
    EXPECT_EQ(beeps, 50);
    EXPECT_EQ(run.tick(), 50 * (1 + MusicPlayer::kBellTicks + MusicPlayer::kBellPauseTicks));
}

TEST(MusicPlayer, ARefusedTextKeepsWhatItQueuedButDoesNotStartThePlayer) {
    const char* texts[] = {"T31", "O7", "N85", "L0", "L65", "P65", "C-", "B#", "X"};
    for (const char* text : texts) {
        HeadlessRun run;
        try {
            run.player().playMusic(text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), FaultCode::ArgumentOutOfRange) << text;
        }
    }

    HeadlessRun run;
    EXPECT_THROW(run.player().playMusic("MBCDX"), Fault);
    EXPECT_EQ(run.player().waitingEntries().size(), 4u);
    EXPECT_FALSE(run.player().running());
    run.player().playMusic("E");
    EXPECT_EQ(run.player().queuedNotes(), 3);
    EXPECT_TRUE(run.player().running());
}

TEST(HeadlessMusic, TicksThePlayerAsTheClockIsChargedByAnyAmount) {
    const char* text = "MBT240L12O3GFEN0GFEN0MSO2CGO3CN0MLO2CGO3C";
    HeadlessRun run;
    run.player().playMusic(text);
    TickingWait referenceWait;
    MusicPlayer reference(referenceWait);
    referenceWait.player = &reference;
    reference.playMusic(text);

    const Nanoseconds charges[] = {1,          100'000,    78'307,  1'666'666, 1'666'667,
                                   35'714'289, 11'904'763, 220'459, 5,         999'999'999};
    std::int64_t referenceTicks = 0;
    for (int round = 0; round < 3; ++round) {
        for (Nanoseconds charge : charges) {
            run.clock.charge(charge);
            const std::int64_t target = cost::musicTickAt(run.clock.now());
            ASSERT_EQ(run.music.tick(), target);
            for (; referenceTicks < target; ++referenceTicks) reference.tick();
            EXPECT_EQ(run.player().currentFrequency(), reference.currentFrequency());
            EXPECT_EQ(run.player().ticksLeft(), reference.ticksLeft());
            EXPECT_EQ(run.player().queuedNotes(), reference.queuedNotes());
        }
    }
    EXPECT_EQ(run.recording.tickCount(), referenceTicks + 1);
}

TEST(HeadlessMusic, AnIdleStretchPassesInOneGo) {
    HeadlessRun run;
    const Nanoseconds hour = 3'600'000'000'000;
    run.clock.charge(hour);
    EXPECT_EQ(run.music.tick(), 3600 * cost::kMusicTicksPerSecond);
    EXPECT_EQ(run.recording.runs().size(), 1u);
    run.player().playMusic("MBMLC");
    run.passTicks(300);
    const std::vector<BeeperRecording::Run> expected = {
        {0, run.music.tick() - 300 + 1}, {1047, 200}, {0, 100}};
    EXPECT_EQ(run.recording.runs(), expected);
}

// The player driven from a second thread, as an audio callback would drive it.
class ThreadedMusic : public ::testing::Test {
protected:
    void SetUp() override {
        ticker_ = std::thread([this] {
            while (!stop_.load()) {
                player.tick();
                played.append(player.currentFrequency());
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }

    // Stops the ticker; after this `played` may be read.
    void stopTicker() {
        stop_.store(true);
        ticker_.join();
    }

    void TearDown() override {
        if (ticker_.joinable()) stopTicker();
    }

    // The tone runs of what was played, silence left out.
    std::vector<BeeperRecording::Run> toneRuns() const {
        std::vector<BeeperRecording::Run> tones;
        for (const auto& r : played.runs()) {
            if (r.frequency != 0) tones.push_back(r);
        }
        return tones;
    }

    ThreadedPlaybackWait wait;
    MusicPlayer player{wait};
    BeeperRecording played;  // written by the ticker only

private:
    std::atomic<bool> stop_{false};
    std::thread ticker_;
};

TEST_F(ThreadedMusic, AForegroundTextAndTheBell) {
    player.playMusic("MFT255L64O2CDEFGAB");
    EXPECT_LE(player.queuedNotes(), 1);
    player.ringBell();
    EXPECT_TRUE(player.idle());
    stopTicker();
    const std::vector<BeeperRecording::Run> expected = {
        {262, 4}, {294, 4}, {330, 4}, {349, 4},
        {392, 4}, {440, 4}, {494, 4}, {MusicPlayer::kBellFrequency, MusicPlayer::kBellTicks}};
    EXPECT_EQ(toneRuns(), expected);
}

TEST_F(ThreadedMusic, ABackgroundTextLongerThanTheQueue) {
    std::string text = "MBT255L64";
    for (int note = 0; note < 30; ++note) text += "CD";
    player.playMusic(text);
    player.ringBell();
    stopTicker();
    const std::vector<BeeperRecording::Run> tones = toneRuns();
    ASSERT_EQ(tones.size(), 61u);
    for (std::size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(tones[i], (BeeperRecording::Run{i % 2 == 0 ? 1047 : 1175, 4})) << i;
    }
    EXPECT_EQ(tones.back().frequency, MusicPlayer::kBellFrequency);
}

// A tick's start and the tick at a time agree on clocks of any length: a headless run resting a
// billion passes reaches months on the program clock.
TEST(MusicTicks, StartAndTickAgreeFromTheFirstTickToCenturies) {
    const std::int64_t seconds[] = {0, 1, 59, 3'600, 15'404'374, 4'000'000'000LL};
    for (const std::int64_t s : seconds) {
        for (const std::int64_t offset : {0LL, 1LL, 1'666'666LL, 1'666'667LL, 999'999'999LL}) {
            const Nanoseconds time = s * 1'000'000'000 + offset;
            const std::int64_t tick = cost::musicTickAt(time);
            SCOPED_TRACE(time);
            EXPECT_EQ(tick / cost::kMusicTicksPerSecond, s);
            EXPECT_LE(cost::musicTickStart(tick), time);
            EXPECT_GT(cost::musicTickStart(tick + 1), time);
        }
    }
}

}  // namespace
}  // namespace velmo
