// Where each press leaves each reel, for every set of flags the stop controls can hold: the
// tables a player who aims reads, worked out once by the game's own stop controls.
#pragma once

#include <array>
#include <cstdint>

#include "core/machine.h"

namespace velmo::sim {

// The flags a game holds as the stop controls read them: big bonus (bit 0), regular bonus
// (bit 1) and the small-win flag (0 none, 1..4 for flags 3..6) times 4.
inline constexpr int kFlagSets = 20;
int flagSetOf(const GameState& g);
void setFlagSet(GameState& g, int flags);
inline constexpr int flagSet(bool big, bool regular, int smallWin) {
    return (big ? 1 : 0) | (regular ? 2 : 0) | smallWin * 4;
}

// The left control's few random slides are tried at this many generator states: each resting
// stop's count out of them is its chance.
inline constexpr int kLeftTries = 60;

class ReelOutcomes {
public:
    // Built once, from the strips and tables of any machine after start-up.
    static const ReelOutcomes& of(const GameState& machine);

    // How many of the kLeftTries tries leave the left reel at `rest` when pressed at `pressed`.
    int leftRests(int flags, int pressed, int rest) const { return left_[flags][pressed][rest]; }
    // Where the centre reel rests when pressed at `pressed`, 0 when the press is refused.
    int centreRest(int flags, int left, int pressed) const { return centre_[flags][left][pressed]; }
    int rightRest(int flags, int left, int centre, int pressed) const {
        return right_[flags][left][centre][pressed];
    }
    // What the reels resting there pay, and whether they line up a bonus.
    int pay(int left, int centre, int right) const { return pay_[left][centre][right]; }
    bool bonus(int left, int centre, int right) const { return bonus_[left][centre][right]; }

private:
    explicit ReelOutcomes(const GameState& machine);
    void fillStops(Machine& g);
    void fillPays(Machine& g);

    template <typename T>
    using ByStop = std::array<T, kStops + 1>;
    std::array<ByStop<ByStop<std::uint8_t>>, kFlagSets> left_{};
    std::array<ByStop<ByStop<std::uint8_t>>, kFlagSets> centre_{};
    std::array<ByStop<ByStop<ByStop<std::uint8_t>>>, kFlagSets> right_{};
    ByStop<ByStop<ByStop<std::int16_t>>> pay_{};
    ByStop<ByStop<ByStop<bool>>> bonus_{};
};

}  // namespace velmo::sim
