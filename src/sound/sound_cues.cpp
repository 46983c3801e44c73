// Sound cues on the music player.
#include "sound/sound_cues.h"

#include "platform/music_player.h"

namespace velmo {

// Passes cues to the host's music player; this function uses the pointer unchecked, so callers
// come through playCue, which tests it.
void playOnBeeper(GameState& g, const char* cue) {
    g.host.music->playMusic(cue);
}

int queuedNotes(GameState& g) {
    return g.host.music ? g.host.music->queuedNotes() : 0;
}

void ringBell(GameState& g) {
    if (g.host.music) g.host.music->ringBell();
}

void playMedalSound(GameState& g) {
    if (g.BonusMusic == 0) playCue(g, MedalCue);
    // The tune is queued again only once its notes have run out, so medals in quick succession do
    // not pile up copies.
    if (g.BonusMusic == 2 && queuedNotes(g) == 0) playCue(g, BigBonusMusic);
    if (g.BonusMusic == 1 && queuedNotes(g) == 0) playCue(g, RegularBonusMusic);
}

void playBigBonusFanfare(GameState& g) {
    playCue(g, BackgroundSwitch);
    for (int i = 0; i < 3; ++i) playCue(g, BigBonusFanfare);
}

}  // namespace velmo
