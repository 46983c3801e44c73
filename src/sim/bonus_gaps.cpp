// Counting the gaps by length keeps them whole numbers, so the percentiles of any number of
// machines, threads or parts come out the same.
#include "sim/bonus_gaps.h"

#include <algorithm>

namespace velmo::sim {

void BonusGaps::bonusAt(long long game, long long previous, long long dayGames) {
    if (previous > 0) {
        const long long gap = game - previous;
        addGaps(gap, 1);
        // The bonus before counts as a chance only with its 32 games inside the day.
        if (gap <= kStreakGames && previous + kStreakGames <= dayGames) ++streaks;
    }
    if (game + kStreakGames <= dayGames) ++streakChances;
}

void BonusGaps::addGaps(long long games, long long count) {
    if (games < 1 || count == 0) return;
    const auto at = static_cast<std::size_t>(games);
    if (byLength_.size() <= at) byLength_.resize(at + 1, 0);
    byLength_[at] += count;
    gaps_ += count;
    gapGames_ += games * count;
}

void BonusGaps::merge(const BonusGaps& other) {
    if (byLength_.size() < other.byLength_.size()) byLength_.resize(other.byLength_.size(), 0);
    for (std::size_t g = 0; g < other.byLength_.size(); ++g) byLength_[g] += other.byLength_[g];
    gaps_ += other.gaps_;
    gapGames_ += other.gapGames_;
    streakChances += other.streakChances;
    streaks += other.streaks;
}

std::optional<long long> BonusGaps::percentile(int percent) const {
    if (gaps_ == 0) return std::nullopt;
    // Nearest rank, as the day's percentiles: ceil(percent * n / 100), at least 1.
    const long long rank = std::max(1LL, (percent * gaps_ + 99) / 100);
    long long seen = 0;
    for (std::size_t g = 0; g < byLength_.size(); ++g) {
        seen += byLength_[g];
        if (seen >= rank) return static_cast<long long>(g);
    }
    return static_cast<long long>(byLength_.size()) - 1;
}

std::array<long long, kGapBins> BonusGaps::histogram() const {
    std::array<long long, kGapBins> bins{};
    for (std::size_t g = 1; g < byLength_.size(); ++g) {
        const std::size_t bin = std::min<std::size_t>((g - 1) / kGapBinGames, kGapBins - 1);
        bins[bin] += byLength_[g];
    }
    return bins;
}

}  // namespace velmo::sim
