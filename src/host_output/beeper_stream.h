// The music player ticked on an audio device's sample clock, 600 ticks a second, as the device
// asks for samples, and sounded by the beeper's voice: for a host whose only clock is its audio
// callback. The player latches a foreground cue's release in its tick, so a game waiting on such
// a device goes on after the burst in which the release came, whatever the burst's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_output/beeper_voice.h"
#include "platform/music_player.h"

namespace velmo {

// Plays the music player on the sample clock: tick t starts at sample ceil(t × rate / 600), and
// the player is ticked once at the start of every tick after the first.
class BeeperStream {
public:
    BeeperStream(MusicPlayer& player, BeeperVoice& voice, int sampleRate);

    // Audio thread.
    void render(std::int16_t* out, std::size_t count);
    std::int64_t ticks() const { return tick_; }

private:
    std::int64_t tickStart(std::int64_t tick) const;

    MusicPlayer& player_;
    BeeperVoice& voice_;
    std::int64_t sampleRate_;
    std::int64_t sample_ = 0;
    std::int64_t tick_ = 0;
    std::int64_t nextTickAt_;
    int frequency_;
};

}  // namespace velmo
