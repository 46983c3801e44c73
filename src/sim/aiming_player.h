// Players who aim: each stop is pressed at the moment the player's aim picks among the next 21,
// the lever as a person pulls it, 1 to 28 passes after the payout.
#pragma once

#include <array>
#include <memory>

#include "sim/player.h"
#include "sim/reel_outcomes.h"

namespace velmo::sim {

class AimingPlayer : public KeyPlayer {
public:
    // A late press comes one stop after the one aimed at; 0 never late.
    AimingPlayer(std::uint64_t seed, int lateOneIn) : random_(seed), lateOneIn_(lateOneIn) {}

    char keyAt(const GameState& g) final;
    long long skipKeylessReads(const GameState& g, long long most) final;

protected:
    // The passes to wait, 0..20, before pressing `key` ('1'..'3') with the reel at g's position:
    // the press then comes at stop ReelPos + wait.
    virtual int aim(const GameState& g, char key) = 0;
    // A new game's lever is pulled: what the last one showed is known.
    virtual void leverPulled(const GameState& /*g*/) {}
    // The stop at which `key` was pressed this game, 0 before it was.
    int pressedAt(char key) const { return pressed_[static_cast<std::size_t>(key - '0')]; }

    // The earliest of the 21 waits with the highest value(stop pressed at) of all.
    template <typename Value>
    static int bestWait(int position, Value value) {
        int best = 0;
        double bestValue = value(position);
        for (int wait = 1; wait < kStops; ++wait) {
            const double v = value(stopAt21(position, wait));
            if (v > bestValue + 1e-12) {
                best = wait;
                bestValue = v;
            }
        }
        return best;
    }

private:
    static int stopAt21(int p, int d) { return (p + d - 1) % kStops + 1; }
    int passesBefore(const GameState& g, char key);

    PlayerRandom random_;
    int lateOneIn_;
    char waitingFor_ = 0;
    int passesLeft_ = 0;
    std::array<int, 4> pressed_{};  // by key, this game
};

// Aims from what it sees and never from the flags; one press in `lateOneIn` comes a stop late.
std::unique_ptr<KeyPlayer> makeSkilledPlayer(std::uint64_t seed);
inline constexpr int kSkilledLateOneIn = 8;
// Knows the flags and, never late, presses where the controls line up the most the game can
// pay. A bonus flag is lined up at once, or held where its small wins pay more than the bonus
// (the normal program's settings 1 to 3) and lined up in the day's last game (`dayGames`, 0 for
// a day without end): the most a player can be paid.
std::unique_ptr<KeyPlayer> makePerfectPlayer(std::uint64_t seed, long long dayGames = 0);

// What a player who knows the flags does with a bonus flag: lines it up at once; never, so that
// it stays held with the small-win bands of a held flag; or as the perfect player does.
enum class BonusPlan { atOnce, never, best };
std::unique_ptr<KeyPlayer> makeFlagReader(std::uint64_t seed, BonusPlan plan, long long dayGames);

}  // namespace velmo::sim
