// The player who aims from what the machine shows. Before each game it weighs every set of
// flags by the lottery's chances (the setting unknown, so the bonus draw's chances are the mean
// of the six settings; a bonus held over from an earlier game one game in 50 for each); each
// reel that comes to rest rules out the flag sets under which the controls would have stopped
// it elsewhere, and each stop is pressed where the pay expected over the flag sets left is
// highest, the later reels aimed the same way.
#include <algorithm>
#include <vector>

#include "sim/aiming_player.h"

namespace velmo::sim {
namespace {

using Weights = std::array<double, kFlagSets>;

// The small-win bands' widths out of 8192 (flags 3, 4, 5, 6), for a bonus flag held or not and
// a payout balance above the middle or not.
constexpr double kBands[2][2][4] = {{{100, 1250, 186, 315}, {100, 1250, 248, 2700}},
                                    {{10, 20, 250, 7912}, {10, 20, 5100, 3062}}};
constexpr double kDraws = 8192;
constexpr double kBigDraw = (20 + 27 + 34 + 36 + 36 + 37) / 6.0;  // the settings' mean
constexpr double kRegularDraw = (13 + 15 + 19 + 28 + 38 + 50) / 6.0;
constexpr double kHeldEach = 0.02;

void addSmallWins(Weights& w, double mass, bool big, bool regular, bool held, bool high) {
    double left = kDraws;
    for (int k = 0; k < 4; ++k) {
        const double band = kBands[held][high][k];
        w[static_cast<std::size_t>(flagSet(big, regular, k + 1))] += mass * band / kDraws;
        left -= band;
    }
    w[static_cast<std::size_t>(flagSet(big, regular, 0))] += mass * left / kDraws;
}

Weights prior(bool high) {
    Weights w{};
    const double fresh = 1 - 2 * kHeldEach;
    w[flagSet(true, false, 0)] += fresh * kBigDraw / kDraws;
    w[flagSet(false, true, 0)] += fresh * kRegularDraw / kDraws;
    addSmallWins(w, fresh * (1 - (kBigDraw + kRegularDraw) / kDraws), false, false, false, high);
    addSmallWins(w, kHeldEach, true, false, true, high);
    addSmallWins(w, kHeldEach, false, true, true, high);
    return w;
}

// The flag sets with some weight left: after a reel or two most have none.
struct Live {
    std::array<int, kFlagSets> sets{};
    int count = 0;
};
Live liveSets(const Weights& w) {
    Live live;
    for (int f = 0; f < kFlagSets; ++f)
        if (w[f] > 0) live.sets[live.count++] = f;
    return live;
}

// The pay expected from the right reel pressed at its best stop, the flag sets weighted by w.
double bestRight(const ReelOutcomes& o, const Weights& w, int l, int c) {
    const Live live = liveSets(w);
    if (live.count == 0) return 0;
    double best = 0;
    for (int r = 1; r <= kStops; ++r) {
        double sum = 0;
        for (int i = 0; i < live.count; ++i) {
            const int f = live.sets[i];
            sum += w[f] * o.pay(l, c, o.rightRest(f, l, c, r));
        }
        best = std::max(best, sum);
    }
    return best;
}

// The pay expected from a centre press at `pressed` and the right reel after it; a refused
// press is followed by the best press that is not (`again` false: refused again pays nothing).
double centreValue(const ReelOutcomes& o, const Weights& w, int l, int pressed, bool again) {
    std::array<Weights, kStops + 1> byRest{};
    bool refused = false;
    for (int f = 0; f < kFlagSets; ++f) {
        if (w[f] <= 0) continue;
        const int c = o.centreRest(f, l, pressed);
        byRest[c][f] = w[f];
        refused = refused || c == 0;
    }
    double sum = 0;
    for (int c = 1; c <= kStops; ++c) sum += bestRight(o, byRest[c], l, c);
    if (refused && again) {
        double best = 0;
        for (int p = 1; p <= kStops; ++p)
            best = std::max(best, centreValue(o, byRest[0], l, p, false));
        sum += best;
    }
    return sum;
}

// The values of every first centre press, for each left press and rest, and of every left press.
class SkilledValues {
public:
    static const SkilledValues& of(const ReelOutcomes& o) {
        static const SkilledValues values(o);
        return values;
    }
    const Weights& prior(bool high) const { return prior_[high]; }
    double left(bool high, int pressed) const { return left_[high][pressed]; }
    double centre(bool high, int leftPressed, int l, int pressed) const {
        return centre_[high][leftPressed][l][pressed];
    }

private:
    explicit SkilledValues(const ReelOutcomes& o) {
        for (int high = 0; high < 2; ++high) {
            prior_[high] = velmo::sim::prior(high != 0);
            for (int p = 1; p <= kStops; ++p) {
                for (int l = 1; l <= kStops; ++l) {
                    const Weights w = afterLeft(o, prior_[high], p, l);
                    double best = 0;
                    for (int c = 1; c <= kStops; ++c) {
                        const bool any =
                            std::any_of(w.begin(), w.end(), [](double x) { return x > 0; });
                        const double v = any ? centreValue(o, w, l, c, true) : 0;
                        centre_[high][p][l][c] = v;
                        best = std::max(best, v);
                    }
                    left_[high][p] += best;
                }
            }
        }
    }

    template <typename T>
    using ByStop = std::array<T, kStops + 1>;
    std::array<Weights, 2> prior_{};
    std::array<ByStop<double>, 2> left_{};
    std::array<ByStop<ByStop<ByStop<double>>>, 2> centre_{};

public:
    static Weights afterLeft(const ReelOutcomes& o, const Weights& prior, int pressed, int l) {
        Weights w{};
        for (int f = 0; f < kFlagSets; ++f)
            w[f] = prior[f] * o.leftRests(f, pressed, l) / kLeftTries;
        return w;
    }
};

class SkilledPlayer final : public AimingPlayer {
public:
    explicit SkilledPlayer(std::uint64_t seed) : AimingPlayer(seed, kSkilledLateOneIn) {}

private:
    void leverPulled(const GameState& g) override {
        refusals_.clear();
        if (pressedAt('3') == 0) return;  // no game played yet
        // The balance as the player keeps it: the bet in, the pays out, a bonus paid resets it.
        const ReelOutcomes& o = ReelOutcomes::of(g);
        const int l = g.ReelPos[1], c = g.ReelPos[2], r = g.ReelPos[3];
        balance_ = std::min(balance_ + 12, 512);
        balance_ = std::max(balance_ - 9 * o.pay(l, c, r), 0);
        if (o.bonus(l, c, r)) balance_ = kBalanceMiddle;
    }

    int aim(const GameState& g, char key) override {
        const ReelOutcomes& o = ReelOutcomes::of(g);
        const SkilledValues& v = SkilledValues::of(o);
        const bool high = balance_ > kBalanceMiddle;
        const int l = g.ReelPos[1];
        if (key == '1') return bestWait(l, [&](int p) { return v.left(high, p); });
        const int leftPressed = pressedAt('1');
        Weights w = SkilledValues::afterLeft(o, v.prior(high), leftPressed, l);
        if (key == '2') {
            // A press the control refused is seen: the reel still spins.
            if (pressedAt('2') != 0) refusals_.push_back(pressedAt('2'));
            if (refusals_.empty())
                return bestWait(g.ReelPos[2],
                                [&](int p) { return v.centre(high, leftPressed, l, p); });
            for (int f = 0; f < kFlagSets; ++f) {
                for (const int p : refusals_)
                    if (o.centreRest(f, l, p) != 0) w[f] = 0;
            }
            // Once refused, the next press is weighed as if it were the last one tried.
            return bestWait(g.ReelPos[2], [&](int p) { return centreValue(o, w, l, p, false); });
        }
        const int c = g.ReelPos[2];
        for (int f = 0; f < kFlagSets; ++f) {
            for (const int p : refusals_)
                if (o.centreRest(f, l, p) != 0) w[f] = 0;
            if (o.centreRest(f, l, pressedAt('2')) != c) w[f] = 0;
        }
        return bestWait(g.ReelPos[3], [&](int p) {
            double sum = 0;
            for (int f = 0; f < kFlagSets; ++f)
                if (w[f] > 0) sum += w[f] * o.pay(l, c, o.rightRest(f, l, c, p));
            return sum;
        });
    }

    int balance_ = kBalanceMiddle;
    std::vector<int> refusals_;
};

}  // namespace

std::unique_ptr<KeyPlayer> makeSkilledPlayer(std::uint64_t seed) {
    return std::make_unique<SkilledPlayer>(seed);
}

}  // namespace velmo::sim
