// Opening the audio device and filling its buffers from the feed of the player's ticks.
#include "window/sdl_audio.h"

#include <dlfcn.h>

namespace velmo {
namespace {

// ALSA's error handler, which SDL leaves in place, prints several lines of its own when there is
// no sound card. The game says once that there is no device, so ALSA's messages are dropped.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The library SDL itself loads; kept loaded for the program's life, so the handler stays.
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&quietAlsa);
    }
}

// Long enough for the fade at any buffer size a device gives; a device that no longer plays
// does not hold the close up for more.
constexpr int kFadeWaitMs = 100;

}  // namespace

SdlAudio::SdlAudio(int volume, bool muted) : volume_(volume), muted_(muted) {
    silenceAlsa();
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
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        problem_ = SDL_GetError();
        return;
    }
    bufferSamples_ = got.samples;
    sampleRate_ = got.freq;
    feed_ = std::make_unique<BeeperFeed>(got.freq, got.samples, volume_, muted_);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) {
        feed_->fadeOut();
        for (int waited = 0; !feed_->fadedOut() && waited < kFadeWaitMs; ++waited) SDL_Delay(1);
        SDL_CloseAudioDevice(device_);
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::setMuted(bool muted) {
    muted_ = muted;
    if (feed_) feed_->setMuted(muted);
}

void SdlAudio::setVolume(int volume) {
    volume_ = volume;
    if (feed_) feed_->setVolume(volume);
}

void SdlAudio::setPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

bool SdlAudio::muted() const {
    return muted_;
}

void SDLCALL SdlAudio::fill(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    audio.feed_->render(reinterpret_cast<std::int16_t*>(stream),
                        static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

}  // namespace velmo
