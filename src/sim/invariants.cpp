// Field by field, in the order of GameState; cheap enough to run after every game.
#include "sim/invariants.h"

#include <array>

namespace velmo::sim {
namespace {

// Checks a game state against the range each listed field must keep. rangeChecks gathers the
// current values with their bounds, and findInvariantBreach walks that list in order and reports
// the first value outside, or nothing when all hold.
struct RangeCheck {
    const char* field = "";
    int index = 0;  // 1-based entry of a table, 0 for a plain field
    int value = 0;
    int low = 0;
    int high = 0;
};

// A type 2 machine fills 19 entries: 3 for the streak, 6 for the reels, 6 flags and 4 for the
// balance and generator. add does not test the bound, so this must grow before the list outgrows
// it.
constexpr int kMaxChecks = 20;

int rangeChecks(const GameState& g, std::array<RangeCheck, kMaxChecks>& checks) {
    int n = 0;
    auto add = [&](const char* field, int index, int value, int low, int high) {
        checks[n++] = RangeCheck{field, index, value, low, high};
    };
    add("StreakActive", 0, g.StreakActive, 0, 1);
    add("StreakGamesLeft", 0, g.StreakGamesLeft, 0, 32767);
    if (g.MachineType == 2) add("StreakChance", 0, g.StreakChance, 1, 100);
    for (int r = 1; r <= kReels; ++r) {
        add("ReelPos", r, g.ReelPos[r], 1, kStops);
        add("ReelState", r, g.ReelState[r], 0, 5);
    }
    for (int i = 1; i <= 6; ++i) add("BonusFlags", i, g.BonusFlags[i], 0, 1);
    add("PayoutBalance", 0, g.PayoutBalance, 0, 512);
    add("RandomLow", 0, g.RandomLow, 0, 255);
    add("RandomWide", 0, g.RandomWide, 0, 8191);
    // Equal bounds demand one exact value: with RandomWide at 100, RandomHigh must be 100 % 32 =
    // 4.
    add("RandomHigh", 0, g.RandomHigh, g.RandomWide % 32, g.RandomWide % 32);
    return n;
}

}  // namespace

std::optional<InvariantBreach> findInvariantBreach(const GameState& g) {
    std::array<RangeCheck, kMaxChecks> checks;
    const int n = rangeChecks(g, checks);
    for (int i = 0; i < n; ++i) {
        const RangeCheck& check = checks[i];
        if (check.value >= check.low && check.value <= check.high) continue;
        std::string field = check.field;
        if (check.index != 0) field += "[" + std::to_string(check.index) + "]";
        return InvariantBreach{field, check.value};
    }
    return std::nullopt;
}

}  // namespace velmo::sim
