// The window's music player: ticked by the program clock as in a headless run (and so paced to
// real time with everything else), its ticks played by the audio device when there is one.
// Should the device go away, the feed no longer taken keeps only its last second: the game plays
// on, silent, at the same pace.
#pragma once

#include <memory>
#include <ostream>

#include "host_output/headless_music.h"
#include "platform/music_player.h"
#include "platform/program_clock.h"
#include "window/sdl_audio.h"

namespace velmo {

struct WindowMusic {
    // Opens the audio device; without one, says so once on `err`.
    WindowMusic(ProgramClock& clock, int volume, bool muted, std::ostream& err);
    // The feed's listener goes before the device that holds the feed.
    ~WindowMusic() { music.setTickListener(nullptr); }
    WindowMusic(const WindowMusic&) = delete;
    WindowMusic& operator=(const WindowMusic&) = delete;

    HeadlessMusic music;
    std::unique_ptr<SdlAudio> audio;  // null without a device
    MusicPlayer* player = nullptr;
};

}  // namespace velmo
