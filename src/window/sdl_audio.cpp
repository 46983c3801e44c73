// Opening the audio device and filling its buffers from the music player.
#include "window/sdl_audio.h"

namespace velmo {

// Plays the music player through SDL's audio device. The constructor builds the voice and the
// stream for the rate the device really got and only then unpauses it, because fill(), on SDL's
// audio thread, uses stream_ without a null check. Clearing ticking_ turns the callback's output
// to silence.
SdlAudio::SdlAudio(MusicPlayer& player, int volume, bool muted)
    : player_(player), volume_(volume), muted_(muted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = SDL_GetError();
        return;
    }
    started_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &SdlAudio::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // Only the rate may differ from the one wanted; SDL converts the format and channel count
    // itself, so fill() can count on mono 16-bit samples.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        problem_ = SDL_GetError();
        return;
    }
    voice_ = std::make_unique<BeeperVoice>(got.freq, volume_, muted_);
    stream_ = std::make_unique<BeeperStream>(player_, *voice_, got.freq);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    // Closing comes before the members are destroyed, so no callback is left using stream_ or
    // voice_.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::setMuted(bool muted) {
    muted_ = muted;
    if (voice_) voice_->setMuted(muted);
}

void SdlAudio::setVolume(int volume) {
    volume_ = volume;
    if (voice_) voice_->setVolume(volume);
}

void SdlAudio::setPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

bool SdlAudio::muted() const {
    return muted_;
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    if (!audio.ticking_.load()) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    audio.stream_->render(reinterpret_cast<std::int16_t*>(stream),
                          static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

}  // namespace velmo
