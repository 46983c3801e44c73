// Who plays a simulated machine: the automatic demonstration, or a player at the keys who
// pulls the lever and stops the reels at random moments without aiming.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/game_state.h"

namespace velmo::sim {

enum class Player { demo, manual };

// "demo" or "manual"; nothing for any other word.
std::optional<Player> playerNamed(const std::string& name);
const char* playerName(Player player);

// The simulator's own generator for the player's timing (SplitMix64): the machine's random
// sequence is never touched by it, so a player's keys change what the machine draws only
// through the passes at which they come.
class PlayerRandom {
public:
    explicit PlayerRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // A whole number in 0..n-1 (n > 0), the same on every platform.
    int below(int n) {
        return static_cast<int>((next() >> 32) * static_cast<std::uint64_t>(n) >> 32);
    }

private:
    std::uint64_t state_;
};

// The player's seed for one machine of one cell: different for every machine, cell and first
// switch-on second, so no two machines of a run share a player's timing.
std::uint64_t playerSeed(int machineType, int setting, int firstSecond, long long machine);

// A player who does not aim: after the lever and after each stop the next key comes a random
// number of passes later (1 to kMostWait, a pass being one reel step, 28 to the second), and
// after a payout the lever comes the same way.
class ManualPlayer {
public:
    static constexpr int kMostWait = 28;

    explicit ManualPlayer(std::uint64_t seed) : random_(seed) {}

    // The key to press at this pass's key read, or 0 for none.
    char keyAt(const GameState& g);
    // Takes at once the key reads, at most `most`, before the key the player is waiting to press,
    // which keyAt would answer with none as long as the machine stays as it is; returns how many.
    long long skipKeylessReads(const GameState& g, long long most);

private:
    PlayerRandom random_;
    char waitingFor_ = 0;  // the key the player is about to press
    int passesLeft_ = 0;
};

}  // namespace velmo::sim
