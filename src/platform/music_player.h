// The music player on the beeper: the game plays music-macro texts into a queue of at most 38
// entries that the player sounds tick by tick (600 ticks a second) while the game goes on, and
// rings the console bell. The player's side may be driven from another thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>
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

// One of the game's calls to the player, told to its listeners once the call has done its work.
struct MusicCall {
    enum class Kind { Played, Counted, Bell };
    Kind kind = Kind::Played;
    std::string_view text;  // Played: the music text
    int notes = 0;          // Counted: what queuedNotes answered
    MusicSettings after;    // the player's settings when the call returned
};

class MusicPlayer {
public:
    static constexpr int kQueueCapacity = 38;
    using Listener = std::function<void(const MusicCall&)>;
    using ListenerId = int;
    // The console bell: a beep of the beeper at the pitch the player leaves it at, then a short
    // silence so that bells rung one after another are heard one by one.
    static constexpr int kBellFrequency = 2000;
    static constexpr int kBellTicks = 60;
    static constexpr int kBellPauseTicks = 30;

    explicit MusicPlayer(PlaybackWait& wait) : wait_(wait) {}
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The game's side. playMusic queues the text's entries, waiting for room when the queue is
    // full (the entry now sounding holds one of its places), starts the player once the text has
    // queued a tone, and in foreground mode waits until at most one tone is still waiting and the
    // sounding entry is at its last tick. A faulty text raises ERR=5; what it queued before the
    // fault stays queued, and it does not start the player.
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

    // Listeners hear every playMusic, queuedNotes and ringBell that returns, in the order they
    // were added, on the game's thread: a test follows which cue the game plays when. None by
    // default. They must not add or remove listeners while being called.
    ListenerId addListener(Listener onCall) {
        listeners_.emplace_back(++lastListener_, std::move(onCall));
        return lastListener_;
    }
    void removeListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }

private:
    void tell(MusicCall::Kind kind, std::string_view text = {}, int notes = 0) const;
    // playMusic but for telling the listeners.
    void playQueued(std::string_view text);
    void append(const MusicEntry& entry);
    template <typename Done>
    void waitUntil(std::unique_lock<std::mutex>& lock, Done done);
    int waitingTones() const;
    // The foreground text may return: at most one tone waiting and at most one tick left.
    bool foregroundReleased() const;
    // The queue's places in use: the entries waiting and the one now sounding.
    int entriesHeld() const;
    void startNext(std::deque<MusicEntry>& from);

    PlaybackWait& wait_;
    // Only the game thread reads and changes the settings and the listeners, so they need no lock.
    MusicSettings settings_;
    ListenerId lastListener_ = 0;
    std::vector<std::pair<ListenerId, Listener>> listeners_;

    mutable std::mutex mutex_;
    std::deque<MusicEntry> queue_;
    std::deque<MusicEntry> bell_;
    bool running_ = false;
    // A foreground text is waiting; its release, once seen at a tick, holds until it returns, so
    // a player ticked in bursts by an audio device does not let it pass by.
    bool foregroundWaiting_ = false;
    bool released_ = false;
    MusicEntry sounding_;
    int ticksLeft_ = 0;
};

}  // namespace velmo
