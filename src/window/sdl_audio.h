// The beeper on the computer's audio device: SDL's audio callback plays the music player's queue
// tick by tick on the device's sample clock.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host_output/beeper_voice.h"
#include "platform/music_player.h"
#include "window/beeper_stream.h"

namespace velmo {

class SdlAudio {
public:
    static constexpr int kSampleRate = BeeperVoice::kSampleRate;
    // Asked for: 256 samples, 5.3 ms. The device may give another size; the player latches a
    // foreground cue's release in its tick, so the game goes on after the burst of whatever size
    // in which the release came.
    static constexpr int kBufferSamples = 256;

    // Starts SDL's audio and opens the default output device for `player`, which must outlive
    // this. When there is no device, opened() is false and problem() says why; the sound
    // libraries' own messages are kept quiet. Closing fades the sound out first.
    SdlAudio(MusicPlayer& player, int volume, bool muted);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool opened() const { return device_ != 0; }
    // The device's own buffer, in samples, and its rate.
    int bufferSamples() const { return bufferSamples_; }
    int sampleRate() const { return sampleRate_; }
    SDL_AudioDeviceID device() const { return device_; }
    const std::string& problem() const { return problem_; }

    // Silences the sound or brings it back; the player goes on ticking either way.
    void setMuted(bool muted);
    bool muted() const;

private:
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    MusicPlayer& player_;
    int volume_;
    bool muted_;
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    int bufferSamples_ = 0;
    int sampleRate_ = 0;
    std::string problem_;
    std::unique_ptr<BeeperVoice> voice_;
    std::unique_ptr<BeeperStream> stream_;
};

}  // namespace velmo
