// Percentiles by nearest rank: the smallest value with at least p% of the values at or below
// it. Always one of the values, so whole medals stay whole and every run gives the same digits.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

namespace velmo::sim {

// The percentiles every figure of a day's spread uses: 5, 25, 50, 75 and 95.
inline constexpr int kPercentileCount = 5;
inline constexpr std::array<int, kPercentileCount> kPercentiles = {5, 25, 50, 75, 95};

// `sorted` must be in ascending order and not empty; `percent` 1..100.
inline long long nearestRank(const std::vector<long long>& sorted, int percent) {
    const std::size_t n = sorted.size();
    // ceil(percent * n / 100), as a whole-number division.
    const std::size_t rank = (static_cast<std::size_t>(percent) * n + 99) / 100;
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// The five percentiles of `values` (any order); zeros when there are none.
inline std::array<long long, kPercentileCount> fivePercentiles(std::vector<long long> values) {
    std::array<long long, kPercentileCount> result{};
    if (values.empty()) return result;
    std::sort(values.begin(), values.end());
    for (int i = 0; i < kPercentileCount; ++i) result[i] = nearestRank(values, kPercentiles[i]);
    return result;
}

}  // namespace velmo::sim
