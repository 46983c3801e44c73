// The beeper on the computer's audio device: SDL's audio callback plays the music player's queue
// tick by tick on the device's sample clock.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "platform/music_player.h"
#include "window/beeper_voice.h"

namespace velmo {

class SdlAudio {
public:
    static constexpr int kSampleRate = 48000;
    // 256 samples, 5.3 ms: a foreground cue is taken up at most that much after it is played.
    static constexpr int kBufferSamples = 256;

    // Starts SDL's audio and opens the default output device for `player`, which must outlive
    // this. When there is no device, opened() is false and problem() says why.
    SdlAudio(MusicPlayer& player, int volume, bool muted);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool opened() const { return device_ != 0; }
    SDL_AudioDeviceID device() const { return device_; }
    const std::string& problem() const { return problem_; }

    // Silences the sound or brings it back; the player goes on ticking either way.
    void setMuted(bool muted);
    // The loudness, 0..100, from now on.
    void setVolume(int volume);
    // Holds the device still (the player is not ticked, the speaker silent) or lets it play on.
    void setPaused(bool paused);
    bool muted() const;
    // The game ticks the player itself from now on (the device stalled): the device, should it
    // come back, plays silence and ticks nothing.
    void stopTicking() { ticking_.store(false); }

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    MusicPlayer& player_;
    int volume_;
    bool muted_;
    bool started_ = false;
    std::atomic<bool> ticking_{true};
    SDL_AudioDeviceID device_ = 0;
    std::string problem_;
    std::unique_ptr<BeeperVoice> voice_;
    std::unique_ptr<BeeperStream> stream_;
};

}  // namespace velmo
