// Who plays a simulated machine: the automatic demonstration, or a player at the keys: one who
// pulls the lever and stops the reels at random moments without aiming, one who aims from what
// the machine shows, or one who knows the hidden flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/game_state.h"

namespace velmo::sim {

enum class Player { demo, manual, skilled, perfect };
inline constexpr Player kPlayers[] = {Player::demo, Player::manual, Player::skilled,
                                      Player::perfect};

// "demo", "manual", "skilled" or "perfect"; nothing for any other word.
std::optional<Player> playerNamed(const std::string& name);
const char* playerName(Player player);
// Who that is, as a table or a graph names the player: "the automatic demonstration", ...
const char* playerDescription(Player player);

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

// The key a player at the keys is to press next, as soon as the machine answers to it: the lever
// once the last game is paid, else the stop of the leftmost spinning reel once the reel before
// it has come to rest; 0 for none.
char keyWanted(const GameState& g);

// The key reads a player who waits to press `waitingFor` lets go by before the press, played at
// once: none unless the game still wants that key, never the read that presses, at most `most`.
// The passes are taken off `passesLeft`.
long long readsBeforeThePress(const GameState& g, char waitingFor, int& passesLeft, long long most);

// A player at the keys, asked at every key read.
class KeyPlayer {
public:
    virtual ~KeyPlayer() = default;
    // The key to press at this pass's key read, or 0 for none.
    virtual char keyAt(const GameState& g) = 0;
    // Takes at once the key reads, at most `most`, before the key the player is waiting to press,
    // which keyAt would answer with none as long as the machine stays as it is; returns how many.
    virtual long long skipKeylessReads(const GameState& g, long long most) = 0;
};

// A player who does not aim: after the lever and after each stop the next key comes a random
// number of passes later (1 to kMostWait, a pass being one reel step, 28 to the second), and
// after a payout the lever comes the same way.
class ManualPlayer : public KeyPlayer {
public:
    static constexpr int kMostWait = 28;

    explicit ManualPlayer(std::uint64_t seed) : random_(seed) {}

    char keyAt(const GameState& g) override;
    long long skipKeylessReads(const GameState& g, long long most) override;

private:
    PlayerRandom random_;
    char waitingFor_ = 0;  // the key the player is about to press
    int passesLeft_ = 0;
};

}  // namespace velmo::sim
