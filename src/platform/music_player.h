// The music player on the beeper: the game plays music-macro texts into a queue of at most 38
// entries that the player sounds tick by tick (600 ticks a second) while the game goes on, and
// rings the console bell. The player's side may be driven from another thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/music_macro.h"

namespace velmo {

// How the game waits for the music: a headless run moves the program clock on, a window front
// end blocks until its audio thread has played on.
class PlaybackWait {
public:
    virtual ~PlaybackWait() = default;
    // Blocks until the player has advanced at least one more tick since the last wait returned.
    // Returning early is harmless: the player checks its condition again and waits once more.
    virtual void waitForTick() = 0;
    // Called by the player after every tick, outside its lock.
    virtual void onTick() {}
};

// A wait for a player ticked by a real-time audio thread: every tick notifies the waiting game.
class ThreadedPlaybackWait final : public PlaybackWait {
public:
    void waitForTick() override;
    void onTick() override;
    // The same, giving up after `limit`: false when no tick came by then.
    bool waitForTickFor(std::chrono::nanoseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable ticked_;
    std::uint64_t ticks_ = 0;
    std::uint64_t seen_ = 0;
};

class MusicPlayer {
public:
    static constexpr int kQueueCapacity = 38;
    // The console bell: a beep of the beeper at the pitch the player leaves it at, then a short
    // silence so that bells rung one after another are heard one by one.
    static constexpr int kBellFrequency = 2000;
    static constexpr int kBellTicks = 60;
    static constexpr int kBellPauseTicks = 30;

    explicit MusicPlayer(PlaybackWait& wait) : wait_(wait) {}
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The game's side. playMusic queues the text's entries, waiting for room when the queue is
    // full, starts the player once the text has queued a tone, and in foreground mode waits until
    // at most one tone is still waiting and the sounding entry is at its last tick. A faulty text
    // raises ERR=5; what it queued before the fault stays queued, and it does not start the player.
    void playMusic(std::string_view text);
    // Tone entries not yet started; rests and the sounding entry are not counted.
    int queuedNotes() const;
    // Waits until the music has played out and the player has stopped, then rings the bell and
    // returns when it has finished.
    void ringBell();

    // The player's side: one tick passes. The next entry starts on the tick after the one before
    // has ended; with nothing left the player stops.
    void tick();
    // What the beeper sounds during the current tick, 0 when silent.
    int currentFrequency() const;

    // For a front end and for tests.
    MusicSettings settings() const;  // game thread only, like playMusic
    bool running() const;
    // Nothing sounding, nothing to come: ticking changes nothing until the game plays again.
    bool idle() const;
    // Ticks left of the entry now sounding, this one included; 0 when none.
    int ticksLeft() const;
    std::vector<MusicEntry> waitingEntries() const;

private:
    void append(const MusicEntry& entry);
    template <typename Done>
    void waitUntil(std::unique_lock<std::mutex>& lock, Done done);
    int waitingTones() const;
    void startNext(std::deque<MusicEntry>& from);

    PlaybackWait& wait_;
    // Only the game thread reads and changes the settings, so they need no lock.
    MusicSettings settings_;

    mutable std::mutex mutex_;
    std::deque<MusicEntry> queue_;
    std::deque<MusicEntry> bell_;
    bool running_ = false;
    MusicEntry sounding_;
    int ticksLeft_ = 0;
};

}  // namespace velmo
