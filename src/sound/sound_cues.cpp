// Sound cues on the music player.
#include "sound/sound_cues.h"

#include "platform/music_player.h"

namespace velmo {

void playOnBeeper(Machine& g, const char* cue) {
    // The pointer is used unchecked here, because playCue has already tested it; a direct caller
    // must do that test itself.
    g.host.music->playMusic(cue);
}

int queuedNotes(Machine& g) {
    return g.host.music ? g.host.music->queuedNotes() : 0;
}

void ringBell(Machine& g) {
    if (g.host.music) g.host.music->ringBell();
}

void playMedalSound(Machine& g) {
    if (g.BonusMusic == 0) playCue(g, MedalCue);
    // The tune is queued again only once the queue is empty, so a long payout repeats it without
    // piling up copies.
    if (g.BonusMusic == 2 && queuedNotes(g) == 0) playCue(g, BigBonusMusic);
    if (g.BonusMusic == 1 && queuedNotes(g) == 0) playCue(g, RegularBonusMusic);
}

void playBigBonusFanfare(Machine& g) {
    playCue(g, BackgroundSwitch);
    for (int i = 0; i < 3; ++i) playCue(g, BigBonusFanfare);
}

}  // namespace velmo
