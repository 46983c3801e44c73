// Windows of the table's days, their smoothed counts, and the small wins' counts.
#include "analysis/likelihood.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmo::analysis {
namespace {

// Enough windows for a smooth count, few enough to make the model in milliseconds.
constexpr long long kMostWindows = 40000;

double logSumExp(const std::vector<double>& terms) {
    const double top = *std::max_element(terms.begin(), terms.end());
    if (!std::isfinite(top)) return top;
    double sum = 0;
    for (double t : terms) sum += std::exp(t - top);
    return top + std::log(sum);
}

// The discrete Gaussian kernel of width h: weights for offsets 0..reach, summing to 1 over every
// whole offset.
std::vector<double> kernel(double h, int reach) {
    std::vector<double> w(static_cast<std::size_t>(reach) + 1);
    double total = 0;
    for (int d = 0; d <= reach; ++d) {
        w[static_cast<std::size_t>(d)] = std::exp(-0.5 * d * d / (h * h));
        total += d == 0 ? w[0] : 2 * w[static_cast<std::size_t>(d)];
    }
    for (double& x : w) x /= total;
    return w;
}

double kernelLogNorm(double h) {
    double total = 1;
    for (int d = 1; d <= static_cast<int>(std::ceil(12 * h)) + 1; ++d)
        total += 2 * std::exp(-0.5 * d * d / (h * h));
    return std::log(total);
}

// log P(count = k) for a count with this mean and variance, as a normal rounded to whole counts.
double roundedNormalLog(double k, double mean, double variance) {
    const double sd = std::sqrt(std::max(variance, 0.25));
    const double upper = std::erfc(-(k + 0.5 - mean) / (sd * M_SQRT2)) / 2;
    const double lower = std::erfc(-(k - 0.5 - mean) / (sd * M_SQRT2)) / 2;
    if (upper - lower > 1e-300) return std::log(upper - lower);
    const double z = (k - mean) / sd;
    return -0.5 * z * z - std::log(sd * std::sqrt(2 * M_PI));
}

// The spread at `games` from the measured lengths, in steps of the logarithm of the length.
double spreadAt(const CellDays& cell, int group, long long games) {
    std::vector<std::pair<double, double>> known;
    for (std::size_t l = 0; l < kSpreadLengths.size(); ++l) {
        if (cell.smallWinSpread[l][group] > 0)
            known.push_back({std::log(static_cast<double>(kSpreadLengths[l])),
                             cell.smallWinSpread[l][group]});
    }
    if (known.empty()) return 1.0;
    const double x = std::log(static_cast<double>(std::max(1LL, games)));
    if (x <= known.front().first) return known.front().second;
    if (x >= known.back().first) return known.back().second;
    for (std::size_t i = 1; i < known.size(); ++i) {
        if (x <= known[i].first) {
            const double t = (x - known[i - 1].first) / (known[i].first - known[i - 1].first);
            return known[i - 1].second + t * (known[i].second - known[i - 1].second);
        }
    }
    return known.back().second;
}

}  // namespace

BonusCounts::BonusCounts(const CellDays& cell, long long games) {
    long long usable = 0;
    for (const BonusDay& day : cell.days)
        if (day.games >= games) usable += day.games - games + 1;
    // Windows a quarter of their length apart, or further when there would be too many.
    const long long stride = std::max({1LL, games / 4, usable / kMostWindows});
    std::vector<std::array<int, 2>> windows;
    for (const BonusDay& day : cell.days) {
        for (long long first = 0; first + games <= day.games; first += stride) {
            const auto in = [&](const std::vector<std::int32_t>& g) {
                const auto from = std::upper_bound(g.begin(), g.end(), first);
                return static_cast<int>(std::upper_bound(from, g.end(), first + games) - from);
            };
            windows.push_back({in(day.bigGames), in(day.regularGames)});
        }
    }
    windows_ = static_cast<long long>(windows.size());
    if (windows.empty()) return;
    std::array<double, 2> mean{}, squares{};
    std::array<int, 2> most{};
    for (const auto& w : windows) {
        for (int i = 0; i < 2; ++i) {
            mean[i] += w[i];
            squares[i] += static_cast<double>(w[i]) * w[i];
            most[i] = std::max(most[i], w[i]);
        }
    }
    const double k = static_cast<double>(windows.size());
    for (int i = 0; i < 2; ++i) {
        mean[i] /= k;
        const double sd = std::sqrt(std::max(0.0, squares[i] / k - mean[i] * mean[i]));
        // Scott's rule for two dimensions, at least half a bonus.
        width_[i] = std::max(0.5, sd * std::pow(k, -1.0 / 6.0));
        logNorm_[i] = kernelLogNorm(width_[i]);
    }
    bigSpan_ = most[0] + static_cast<int>(std::ceil(6 * width_[0])) + 2;
    regularSpan_ = most[1] + static_cast<int>(std::ceil(6 * width_[1])) + 2;
    counts_.assign(static_cast<std::size_t>(bigSpan_) * regularSpan_, 0.0);
    for (const auto& w : windows) counts_[static_cast<std::size_t>(w[0]) * regularSpan_ + w[1]] += 1;
    for (int b = 0; b < bigSpan_; ++b)
        for (int r = 0; r < regularSpan_; ++r) {
            const double n = counts_[static_cast<std::size_t>(b) * regularSpan_ + r];
            if (n > 0) seen_.push_back({b, r, static_cast<int>(n)});
        }
    smooth();
}

void BonusCounts::smooth() {
    const int reachB = static_cast<int>(std::ceil(6 * width_[0]));
    const int reachR = static_cast<int>(std::ceil(6 * width_[1]));
    const std::vector<double> kb = kernel(width_[0], reachB);
    const std::vector<double> kr = kernel(width_[1], reachR);
    std::vector<double> along(counts_.size(), 0.0);
    for (int b = 0; b < bigSpan_; ++b)
        for (int r = 0; r < regularSpan_; ++r) {
            double sum = 0;
            for (int d = -reachR; d <= reachR; ++d) {
                const int from = r + d;
                if (from < 0 || from >= regularSpan_) continue;
                sum += kr[static_cast<std::size_t>(std::abs(d))] *
                       counts_[static_cast<std::size_t>(b) * regularSpan_ + from];
            }
            along[static_cast<std::size_t>(b) * regularSpan_ + r] = sum;
        }
    grid_.assign(counts_.size(), 0.0);
    for (int b = 0; b < bigSpan_; ++b)
        for (int r = 0; r < regularSpan_; ++r) {
            double sum = 0;
            for (int d = -reachB; d <= reachB; ++d) {
                const int from = b + d;
                if (from < 0 || from >= bigSpan_) continue;
                sum += kb[static_cast<std::size_t>(std::abs(d))] *
                       along[static_cast<std::size_t>(from) * regularSpan_ + r];
            }
            grid_[static_cast<std::size_t>(b) * regularSpan_ + r] = sum / windows_;
        }
}

double BonusCounts::directLog(int big, int regular) const {
    std::vector<double> terms;
    terms.reserve(seen_.size());
    for (const auto& s : seen_) {
        terms.push_back(std::log(static_cast<double>(s[2]) / windows_) +
                        logKernel(big - s[0], 0) + logKernel(regular - s[1], 1));
    }
    return logSumExp(terms);
}

double BonusCounts::logLikelihood(int big, int regular) const {
    if (windows_ == 0) return -std::numeric_limits<double>::infinity();
    if (big < 0 || regular < 0) return -std::numeric_limits<double>::infinity();
    if (big < bigSpan_ && regular < regularSpan_) {
        const double p = grid_[static_cast<std::size_t>(big) * regularSpan_ + regular];
        if (p > 1e-250) return std::log(p);
    }
    return directLog(big, regular);
}

long long longestObservation(const LikelihoodTable& table) {
    long long longest = table.size.games;
    for (const CellDays& cell : table.cells)
        for (const BonusDay& day : cell.days) longest = std::min(longest, day.games);
    return longest;
}

double smallWinLogLikelihood(const CellDays& cell, const Observation& o) {
    double sum = 0;
    for (int k = 0; k < kGroups; ++k) {
        if (!o.smallWins[k]) continue;
        const double mean = cell.smallWinRate[k] * static_cast<double>(o.games);
        const double variance = std::max(spreadAt(cell, k, o.games), 0.05) * mean;
        sum += roundedNormalLog(*o.smallWins[k], mean, variance);
    }
    return sum;
}

LikelihoodModel::LikelihoodModel(const LikelihoodTable& table, long long games) : table_(table) {
    for (const CellDays& cell : table.cells) bonuses_.emplace_back(cell, games);
}

double LikelihoodModel::logLikelihood(int machineType, int setting, const Observation& o) const {
    return bonusCounts(machineType, setting).logLikelihood(o.big, o.regular) +
           smallWinLogLikelihood(table_.cell(machineType, setting), o);
}

}  // namespace velmo::analysis
