// The player's generator and the keys of a player who does not aim.
#include "sim/player.h"

namespace velmo::sim {

// A reel's state is 0 while it spins, 1 at rest, and above 1 while it slides to its stop.
char keyWanted(const GameState& g) {
    // A right reel that has left state 0 rules out any further stop key. While it slides, or until
    // PayoutDone is 1, no key is wanted, so the lever waits for the payout.
    if (g.ReelState[3] != 0) return g.ReelState[3] == 1 && g.PayoutDone == 1 ? '0' : 0;
    if (g.ReelState[1] == 0) return '1';
    if (g.ReelState[1] != 1) return 0;
    if (g.ReelState[2] == 0) return '2';
    return g.ReelState[2] == 1 ? '3' : 0;
}

std::optional<Player> playerNamed(const std::string& name) {
    for (const Player player : kPlayers) {
        if (name == playerName(player)) return player;
    }
    return std::nullopt;
}

const char* playerName(Player player) {
    switch (player) {
        case Player::demo:
            return "demo";
        case Player::manual:
            return "manual";
        case Player::skilled:
            return "skilled";
        case Player::perfect:
            return "perfect";
    }
    return "demo";
}

const char* playerDescription(Player player) {
    switch (player) {
        case Player::demo:
            return "the automatic demonstration";
        case Player::manual:
            return "a player who does not aim";
        case Player::skilled:
            return "a skilled player, who aims from what the machine shows";
        case Player::perfect:
            return "the perfect player, who knows the hidden flags";
    }
    return "the automatic demonstration";
}

std::uint64_t PlayerRandom::next() {
    // The sum wraps modulo 2^64 by design; the added constant is odd, so the state passes through
    // every 64-bit value before it repeats.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t playerSeed(int machineType, int setting, int firstSecond, long long machine) {
    // One step of the generator maps different states to different outputs, so two machines of one
    // cell cannot get the same seed.
    PlayerRandom mix(static_cast<std::uint64_t>(machine));
    std::uint64_t seed = mix.next();
    seed ^= (static_cast<std::uint64_t>(machineType) << 56) ^
            (static_cast<std::uint64_t>(setting) << 48) ^ static_cast<std::uint64_t>(firstSecond);
    return PlayerRandom(seed).next();
}

char ManualPlayer::keyAt(const GameState& g) {
    const char wanted = keyWanted(g);
    if (wanted == 0) return 0;
    // A change of wanted key draws a fresh wait. A draw of 3 lets two reads go by and presses at
    // the third; a draw of 1 presses in this same read.
    if (wanted != waitingFor_) {
        waitingFor_ = wanted;
        passesLeft_ = 1 + random_.below(kMostWait);
    }
    if (--passesLeft_ > 0) return 0;
    // Forgetting the key makes the next one draw its own wait, even if it is the same key again.
    waitingFor_ = 0;
    return wanted;
}

long long readsBeforeThePress(const GameState& g, char waitingFor, int& passesLeft,
                              long long most) {
    // With no key waited for, keyAt must run first to draw the wait; with one pass left, the next
    // read is the press itself.
    if (waitingFor == 0 || passesLeft <= 1 || keyWanted(g) != waitingFor) return 0;
    // With passesLeft 5 and most 10, 4 reads are skipped and 1 pass is left, so the next keyAt
    // presses; with most 2, 3 passes are left.
    const long long reads = passesLeft - 1 < most ? passesLeft - 1 : most;
    passesLeft -= static_cast<int>(reads);
    return reads;
}

long long ManualPlayer::skipKeylessReads(const GameState& g, long long most) {
    return readsBeforeThePress(g, waitingFor_, passesLeft_, most);
}

}  // namespace velmo::sim
