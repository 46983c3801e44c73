// Choosing where the window's music is heard.
#include "window/window_music.h"

namespace velmo {

WindowMusic::WindowMusic(ProgramClock& clock, int volume, bool muted, std::ostream& err)
    : music(clock), audio(std::make_unique<SdlAudio>(volume, muted)), player(&music.player()) {
    if (audio->opened()) {
        BeeperFeed& feed = audio->feed();
        // The listener keeps a reference obtained from audio, so it is set only on the path where
        // audio stays alive.
        music.setTickListener(
            [&feed](int frequency, std::int64_t ticks) { feed.append(frequency, ticks); });
        return;
    }
    err << "velmorantix: no audio device (" << audio->problem()
        << "); playing on without sound at the same pace\n";
    // Must follow the problem() call above; WindowRun tests for null audio before muting, pausing
    // or changing volume.
    audio.reset();
}

}  // namespace velmo
