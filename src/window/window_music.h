// The window's music player: played by the audio device when there is one, otherwise ticked by
// the program clock as in a headless run (and so paced to real time with everything else).
#pragma once

#include <memory>
#include <ostream>

#include "host_output/headless_music.h"
#include "platform/music_player.h"
#include "platform/program_clock.h"
#include "window/real_playback_wait.h"
#include "window/sdl_audio.h"

namespace velmo {

struct WindowMusic {
    // Opens the audio device; without one, says so once on `err`.
    WindowMusic(ProgramClock& clock, int volume, bool muted, std::ostream& err);

    // The game's waits when the device plays; unused without it.
    RealPlaybackWait wait;
    std::unique_ptr<MusicPlayer> devicePlayer;
    std::unique_ptr<SdlAudio> audio;  // null without a device
    std::unique_ptr<HeadlessMusic> silent;
    MusicPlayer* player = nullptr;
};

}  // namespace velmo
