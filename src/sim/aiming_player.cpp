// The timing shared by the players who aim.
#include "sim/aiming_player.h"

namespace velmo::sim {

char AimingPlayer::keyAt(const GameState& g) {
    const char wanted = keyWanted(g);
    if (wanted == 0) return 0;
    if (wanted != waitingFor_) {
        waitingFor_ = wanted;
        passesLeft_ = passesBefore(g, wanted);
    }
    if (--passesLeft_ > 0) return 0;
    waitingFor_ = 0;
    if (wanted == '0') {
        pressed_ = {};
    } else {
        pressed_[static_cast<std::size_t>(wanted - '0')] = g.ReelPos[wanted - '0'];
    }
    return wanted;
}

long long AimingPlayer::skipKeylessReads(const GameState& g, long long most) {
    return readsBeforeThePress(g, waitingFor_, passesLeft_, most);
}

// A spinning reel moves one stop a pass, so waiting w passes presses at the stop w on.
int AimingPlayer::passesBefore(const GameState& g, char key) {
    if (key == '0') {
        leverPulled(g);
        return 1 + random_.below(ManualPlayer::kMostWait);
    }
    int wait = aim(g, key);
    if (lateOneIn_ > 0 && random_.below(lateOneIn_) == 0) ++wait;
    return 1 + wait;
}

}  // namespace velmo::sim
