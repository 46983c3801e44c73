// The beeper on the computer's audio device: SDL's audio callback plays the feed of the music
// player's ticks through the beeper's voice, a little behind the game.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host_output/beeper_voice.h"
#include "realtime/beeper_feed.h"

namespace velmo {

class SdlAudio {
public:
    static constexpr int kSampleRate = BeeperVoice::kSampleRate;
    // Asked for: 256 samples, 5.3 ms. The device may give another size; the feed's delay is
    // made from the size it gives.
    static constexpr int kBufferSamples = 256;

    // Starts SDL's audio and opens the default output device. When there is no device, opened()
    // is false and problem() says why; the sound libraries' own messages are kept quiet.
    // Closing fades the sound out first.
    SdlAudio(int volume, bool muted);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool opened() const { return device_ != 0; }
    SDL_AudioDeviceID device() const { return device_; }
    const std::string& problem() const { return problem_; }
    // Where the game's ticks go; only when opened.
    BeeperFeed& feed() { return *feed_; }
    // The device's own buffer, in samples, and its rate.
    int bufferSamples() const { return bufferSamples_; }
    int sampleRate() const { return sampleRate_; }

    // Silences the sound or brings it back; the player goes on ticking either way.
    void setMuted(bool muted);
    // The loudness, 0..100, from now on.
    void setVolume(int volume);
    // Holds the device still (the player is not ticked, the speaker silent) or lets it play on.
    void setPaused(bool paused);
    bool muted() const;

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    int volume_;
    bool muted_;
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    int bufferSamples_ = 0;
    int sampleRate_ = 0;
    std::string problem_;
    std::unique_ptr<BeeperFeed> feed_;
};

}  // namespace velmo
