// Choosing how the window's music plays.
#include "window/window_music.h"

namespace velmo {

WindowMusic::WindowMusic(ProgramClock& clock, int volume, bool muted, std::ostream& err)
    : devicePlayer(std::make_unique<MusicPlayer>(wait)),
      audio(std::make_unique<SdlAudio>(*devicePlayer, volume, muted)) {
    if (audio->opened()) {
        player = devicePlayer.get();
        return;
    }
    err << "velmorantix: no audio device (" << audio->problem()
        << "); playing on without sound at the same pace\n";
    audio.reset();
    devicePlayer.reset();
    silent = std::make_unique<HeadlessMusic>(clock);
    player = &silent->player();
}

}  // namespace velmo
