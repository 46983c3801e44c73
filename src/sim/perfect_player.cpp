// The player who knows the flags: each stop pressed where, with the flags as they are, the
// controls then line up the most this game can pay, at the earliest such stop; a bonus flag
// lined up at once or held, as pays more on the machine's program and setting.
#include <vector>

#include "sim/aiming_player.h"

namespace velmo::sim {
namespace {

// The most a game can pay from each point on, for each flag set, with every later reel aimed.
class PerfectValues {
public:
    static const PerfectValues& of(const ReelOutcomes& o, bool bonuses) {
        static const PerfectValues all(o, true);
        static const PerfectValues keeping(o, false);
        return bonuses ? all : keeping;
    }
    // What the reels pay; -1 for a bonus line to a player who keeps the bonus flag.
    double pay(int l, int c, int r) const {
        return !bonuses_ && o_.bonus(l, c, r) ? -1.0 : o_.pay(l, c, r);
    }
    double left(int f, int pressed) const { return left_[f][pressed]; }
    // -1 for a refused press, which leaves the reel spinning.
    double centre(int f, int l, int pressed) const {
        const int c = o_.centreRest(f, l, pressed);
        return c == 0 ? -1.0 : right_[f][l][c];
    }

private:
    PerfectValues(const ReelOutcomes& o, bool bonuses) : o_(o), bonuses_(bonuses) {
        for (int f = 0; f < kFlagSets; ++f) {
            for (int l = 1; l <= kStops; ++l) {
                for (int c = 1; c <= kStops; ++c) {
                    double most = 0;
                    for (int r = 1; r <= kStops; ++r)
                        most = std::max(most, pay(l, c, o.rightRest(f, l, c, r)));
                    right_[f][l][c] = most;
                }
                double most = 0;
                for (int c = 1; c <= kStops; ++c) most = std::max(most, centre(f, l, c));
                centreBest_[f][l] = most;
            }
            for (int p = 1; p <= kStops; ++p) {
                double sum = 0;
                for (int l = 1; l <= kStops; ++l) sum += o.leftRests(f, p, l) * centreBest_[f][l];
                left_[f][p] = sum / kLeftTries;
            }
        }
    }

    template <typename T>
    using ByStop = std::array<T, kStops + 1>;
    const ReelOutcomes& o_;
    bool bonuses_;
    std::array<ByStop<ByStop<double>>, kFlagSets> right_{};
    std::array<ByStop<double>, kFlagSets> centreBest_{};
    std::array<ByStop<double>, kFlagSets> left_{};
};

// At the normal program's three stingiest settings a held bonus flag is worth more than the
// bonus: its small-win bands bring a cherry nearly every game (about 108% against 81% to 103% for
// lining each bonus up at once), so the ceiling holds the flag and lines it up in the day's last
// game. Elsewhere the bonuses, and the streaks of types 1 and 2, pay more.
bool holdsTheFlag(const GameState& g) {
    return g.MachineType == 3 && g.Setting <= 3;
}

class PerfectPlayer final : public AimingPlayer {
public:
    PerfectPlayer(std::uint64_t seed, BonusPlan plan, long long dayGames)
        : AimingPlayer(seed, 0), plan_(plan), dayGames_(dayGames) {}

private:
    void leverPulled(const GameState& /*g*/) override { ++game_; }

    bool linesUpBonuses(const GameState& g) const {
        switch (plan_) {
            case BonusPlan::atOnce:
                return true;
            case BonusPlan::never:
                return false;
            case BonusPlan::best:
                break;
        }
        return !holdsTheFlag(g) || (dayGames_ > 0 && game_ >= dayGames_);
    }

    int aim(const GameState& g, char key) override {
        const ReelOutcomes& o = ReelOutcomes::of(g);
        const PerfectValues& v = PerfectValues::of(o, linesUpBonuses(g));
        const int f = flagSetOf(g);  // the hidden flags, which this player alone reads
        const int l = g.ReelPos[1];
        const int c = g.ReelPos[2];
        switch (key) {
            case '1':
                return bestWait(g.ReelPos[1], [&](int p) { return v.left(f, p); });
            case '2':
                return bestWait(c, [&](int p) { return v.centre(f, l, p); });
            default:
                return bestWait(g.ReelPos[3],
                                [&](int p) { return v.pay(l, c, o.rightRest(f, l, c, p)); });
        }
    }

    BonusPlan plan_;
    long long dayGames_;
    long long game_ = 0;  // the game being played, from 1
};

}  // namespace

std::unique_ptr<KeyPlayer> makePerfectPlayer(std::uint64_t seed, long long dayGames) {
    return makeFlagReader(seed, BonusPlan::best, dayGames);
}

std::unique_ptr<KeyPlayer> makeFlagReader(std::uint64_t seed, BonusPlan plan, long long dayGames) {
    return std::make_unique<PerfectPlayer>(seed, plan, dayGames);
}

}  // namespace velmo::sim
