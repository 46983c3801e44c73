// The largest pay over any stretch of 400, 6,000 and 17,500 consecutive games of one machine:
// the stretches over which the type test bounds a machine's payout ratio.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velmo::sim {

inline constexpr int kStretchCount = 3;
inline constexpr std::array<int, kStretchCount> kStretchGames = {400, 6000, 17500};
// The highest payout ratio, in percent, the type test allows over each stretch.
inline constexpr std::array<int, kStretchCount> kStretchLimitPercent = {300, 150, 120};

class StretchWindows {
public:
    StretchWindows() : history_(kHistory) {}

    // The pay of the next game.
    void add(int paid) {
        history_[games_ & kMask] = static_cast<std::uint16_t>(paid);
        ++games_;
        for (int w = 0; w < kStretchCount; ++w) {
            sums_[w] += paid;
            if (games_ > kStretchGames[w])
                sums_[w] -= history_[(games_ - 1 - kStretchGames[w]) & kMask];
            if (games_ >= kStretchGames[w] && sums_[w] > best_[w]) best_[w] = sums_[w];
        }
    }

    // The largest pay over any whole stretch of that many games; -1 while no stretch is complete.
    long long bestPaid(int stretch) const { return best_[stretch]; }

private:
    // A power of two above the longest stretch, so the oldest pay is found by masking.
    static constexpr long long kHistory = 32768;
    static constexpr long long kMask = kHistory - 1;
    static_assert(kStretchGames[kStretchCount - 1] < kHistory);

    std::vector<std::uint16_t> history_;
    long long games_ = 0;
    std::array<long long, kStretchCount> sums_{};
    std::array<long long, kStretchCount> best_{-1, -1, -1};
};

}  // namespace velmo::sim
