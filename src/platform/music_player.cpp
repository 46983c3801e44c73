// The music queue and its player, and the wait for a player ticked by an audio thread.
#include "platform/music_player.h"

namespace velmo {

void ThreadedPlaybackWait::waitForTick() {
    std::unique_lock lock(mutex_);
    ticked_.wait(lock, [this] { return ticks_ != seen_; });
    seen_ = ticks_;
}

bool ThreadedPlaybackWait::waitForTickFor(std::chrono::nanoseconds limit) {
    std::unique_lock lock(mutex_);
    if (!ticked_.wait_for(lock, limit, [this] { return ticks_ != seen_; })) return false;
    seen_ = ticks_;
    return true;
}

void ThreadedPlaybackWait::onTick() {
    {
        std::lock_guard lock(mutex_);
        ++ticks_;
    }
    ticked_.notify_all();
}

// Waits tick by tick without holding the lock, so the player can go on meanwhile.
template <typename Done>
void MusicPlayer::waitUntil(std::unique_lock<std::mutex>& lock, Done done) {
    while (!done()) {
        lock.unlock();
        wait_.waitForTick();
        lock.lock();
    }
}

void MusicPlayer::tell(MusicCall::Kind kind, std::string_view text, int notes) const {
    const MusicCall call{kind, text, notes, settings_};
    for (const auto& entry : listeners_) entry.second(call);
}

void MusicPlayer::playMusic(std::string_view text) {
    playQueued(text);
    tell(MusicCall::Kind::Played, text);
}

void MusicPlayer::playQueued(std::string_view text) {
    bool queuedTone = false;
    readMusicText(text, settings_, [&](const MusicEntry& entry) {
        append(entry);
        if (entry.isTone()) queuedTone = true;
    });
    std::unique_lock lock(mutex_);
    // Rests alone wait in the queue for the next text with a tone.
    if (queuedTone) running_ = true;
    if (settings_.mode == MusicMode::Background) return;
    // The bitwise OR is how the machine tests it: at most one tone waiting and at most one tick
    // left of the sounding entry. A stopped player will not change, so there is nothing to wait
    // for.
    foregroundWaiting_ = true;
    released_ = false;
    waitUntil(lock, [this] { return released_ || foregroundReleased(); });
    foregroundWaiting_ = false;
}

bool MusicPlayer::foregroundReleased() const {
    return !running_ || (waitingTones() | ticksLeft_) < 2;
}

int MusicPlayer::queuedNotes() const {
    int notes = 0;
    {
        std::lock_guard lock(mutex_);
        notes = waitingTones();
    }
    tell(MusicCall::Kind::Counted, {}, notes);
    return notes;
}

void MusicPlayer::ringBell() {
    {
        std::unique_lock lock(mutex_);
        waitUntil(lock, [this] { return !running_; });
        bell_ = {MusicEntry::tone(kBellFrequency, kBellTicks), MusicEntry::rest(kBellPauseTicks)};
        waitUntil(lock, [this] { return bell_.empty() && ticksLeft_ == 0; });
    }
    tell(MusicCall::Kind::Bell);
}

void MusicPlayer::tick() {
    {
        std::lock_guard lock(mutex_);
        if (ticksLeft_ > 1) {
            --ticksLeft_;
        } else if (running_ && !queue_.empty()) {
            startNext(queue_);
        } else if (!running_ && !bell_.empty()) {
            startNext(bell_);
        } else {
            running_ = false;
            sounding_ = {};
            ticksLeft_ = 0;
        }
        if (foregroundWaiting_ && foregroundReleased()) released_ = true;
    }
    wait_.onTick();
}

int MusicPlayer::currentFrequency() const {
    std::lock_guard lock(mutex_);
    return ticksLeft_ > 0 ? sounding_.frequency : 0;
}

MusicSettings MusicPlayer::settings() const {
    return settings_;
}

bool MusicPlayer::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

bool MusicPlayer::idle() const {
    std::lock_guard lock(mutex_);
    return !running_ && bell_.empty() && ticksLeft_ == 0;
}

int MusicPlayer::ticksLeft() const {
    std::lock_guard lock(mutex_);
    return ticksLeft_;
}

std::vector<MusicEntry> MusicPlayer::waitingEntries() const {
    std::lock_guard lock(mutex_);
    return {queue_.begin(), queue_.end()};
}

void MusicPlayer::append(const MusicEntry& entry) {
    std::unique_lock lock(mutex_);
    if (entriesHeld() >= kQueueCapacity) {
        running_ = true;
        waitUntil(lock, [this] { return entriesHeld() < kQueueCapacity; });
    }
    queue_.push_back(entry);
}

int MusicPlayer::entriesHeld() const {
    // The bell sounds only while the player is stopped, so a running player's sound is music.
    const bool musicSounding = running_ && ticksLeft_ > 0;
    return static_cast<int>(queue_.size()) + (musicSounding ? 1 : 0);
}

int MusicPlayer::waitingTones() const {
    int tones = 0;
    for (const MusicEntry& entry : queue_) {
        if (entry.isTone()) ++tones;
    }
    return tones;
}

void MusicPlayer::startNext(std::deque<MusicEntry>& from) {
    sounding_ = from.front();
    ticksLeft_ = sounding_.ticks;
    from.pop_front();
}

}  // namespace velmo
