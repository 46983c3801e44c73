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

// The moments per game at `games` from the measured lengths, in steps of the logarithm of the
// length; the nearest measured length outside them.
CountMoments momentsAt(const CellDays& cell, long long games) {
    std::vector<std::pair<double, const CountMoments*>> known;
    for (std::size_t l = 0; l < kSpreadLengths.size(); ++l) {
        if (cell.moments[l].measured)
            known.push_back({std::log(static_cast<double>(kSpreadLengths[l])), &cell.moments[l]});
    }
    if (known.empty()) return {};
    const double x = std::log(static_cast<double>(std::max(1LL, games)));
    if (x <= known.front().first) return *known.front().second;
    if (x >= known.back().first) return *known.back().second;
    std::size_t i = 1;
    while (x > known[i].first) ++i;
    const double t = (x - known[i - 1].first) / (known[i].first - known[i - 1].first);
    const CountMoments& a = *known[i - 1].second;
    const CountMoments& b = *known[i].second;
    CountMoments m;
    m.measured = true;
    for (int r = 0; r < kCounts; ++r) {
        m.mean[r] = a.mean[r] + t * (b.mean[r] - a.mean[r]);
        for (int c = 0; c < kCounts; ++c)
            m.covariance[r][c] = a.covariance[r][c] + t * (b.covariance[r][c] - a.covariance[r][c]);
    }
    return m;
}

// log N(x; mean, covariance) of a few counts, by the Cholesky factor; nothing when the
// covariance is not positive.
double normalLog(const std::vector<double>& x, const std::vector<double>& mean,
                 std::vector<std::vector<double>> cov) {
    const std::size_t n = x.size();
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < j; ++k) cov[j][j] -= cov[j][k] * cov[j][k];
        if (cov[j][j] <= 0) return -INFINITY;
        cov[j][j] = std::sqrt(cov[j][j]);
        for (std::size_t i = j + 1; i < n; ++i) {
            for (std::size_t k = 0; k < j; ++k) cov[i][j] -= cov[i][k] * cov[j][k];
            cov[i][j] /= cov[j][j];
        }
    }
    std::vector<double> z(n);
    double log = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double v = x[i] - mean[i];
        for (std::size_t k = 0; k < i; ++k) v -= cov[i][k] * z[k];
        z[i] = v / cov[i][i];
        log += -0.5 * z[i] * z[i] - std::log(cov[i][i]) - 0.5 * std::log(2 * M_PI);
    }
    return log;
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
    for (const auto& w : windows)
        counts_[static_cast<std::size_t>(w[0]) * regularSpan_ + w[1]] += 1;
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
    // Scatter form: each non-zero count adds to its neighbours in the same order the gather
    // would, and zero terms add nothing, so the sums are the same to the bit.
    std::vector<double> along(counts_.size(), 0.0);
    for (int b = 0; b < bigSpan_; ++b)
        for (int from = 0; from < regularSpan_; ++from) {
            const double n = counts_[static_cast<std::size_t>(b) * regularSpan_ + from];
            if (n == 0) continue;
            const int lo = std::max(0, from - reachR),
                      hi = std::min(regularSpan_ - 1, from + reachR);
            for (int r = lo; r <= hi; ++r)
                along[static_cast<std::size_t>(b) * regularSpan_ + r] +=
                    kr[static_cast<std::size_t>(std::abs(r - from))] * n;
        }
    grid_.assign(counts_.size(), 0.0);
    for (int from = 0; from < bigSpan_; ++from) {
        const double* row = &along[static_cast<std::size_t>(from) * regularSpan_];
        bool any = false;
        for (int r = 0; r < regularSpan_; ++r) any = any || row[r] != 0;
        if (!any) continue;
        const int lo = std::max(0, from - reachB), hi = std::min(bigSpan_ - 1, from + reachB);
        for (int b = lo; b <= hi; ++b) {
            const double k = kb[static_cast<std::size_t>(std::abs(b - from))];
            double* out = &grid_[static_cast<std::size_t>(b) * regularSpan_];
            for (int r = 0; r < regularSpan_; ++r) out[r] += k * row[r];
        }
    }
    for (double& g : grid_) g /= windows_;
}

double BonusCounts::directLog(int big, int regular) const {
    std::vector<double> terms;
    terms.reserve(seen_.size());
    for (const auto& s : seen_) {
        terms.push_back(std::log(static_cast<double>(s[2]) / windows_) + logKernel(big - s[0], 0) +
                        logKernel(regular - s[1], 1));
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
    std::vector<int> seen;
    for (int k = 0; k < kGroups; ++k)
        if (o.smallWins[k]) seen.push_back(2 + k);
    if (seen.empty()) return 0;
    const CountMoments m = momentsAt(cell, o.games);
    const double n = static_cast<double>(o.games);
    // The small wins given the bonuses: the normal conditioned on the two bonus counts.
    const double sbb = m.covariance[0][0] * n, sbr = m.covariance[0][1] * n,
                 srr = m.covariance[1][1] * n;
    const double det = sbb * srr - sbr * sbr;
    const bool conditioned = sbb > 0 && srr > 0 && det > 1e-9 * sbb * srr;
    const double inv[2][2] = {{conditioned ? srr / det : 0, conditioned ? -sbr / det : 0},
                              {conditioned ? -sbr / det : 0, conditioned ? sbb / det : 0}};
    const double db = o.big - m.mean[0] * n, dr = o.regular - m.mean[1] * n;
    std::vector<double> x, mean;
    std::vector<std::vector<double>> cov(seen.size(), std::vector<double>(seen.size()));
    for (std::size_t a = 0; a < seen.size(); ++a) {
        const int i = seen[a];
        const double ci[2] = {m.covariance[i][0] * n, m.covariance[i][1] * n};
        x.push_back(*o.smallWins[static_cast<std::size_t>(i - 2)]);
        mean.push_back(m.mean[i] * n + (ci[0] * inv[0][0] + ci[1] * inv[1][0]) * db +
                       (ci[0] * inv[0][1] + ci[1] * inv[1][1]) * dr);
        for (std::size_t b = 0; b < seen.size(); ++b) {
            const int j = seen[b];
            const double cj[2] = {m.covariance[j][0] * n, m.covariance[j][1] * n};
            double c = m.covariance[i][j] * n;
            for (int p = 0; p < 2; ++p)
                for (int q = 0; q < 2; ++q) c -= ci[p] * inv[p][q] * cj[q];
            // A count is a whole number: its rounding adds a twelfth to the variance.
            cov[a][b] = c + (a == b ? 1.0 / 12.0 : 0.0);
        }
    }
    return normalLog(x, mean, cov);
}

LikelihoodModel::LikelihoodModel(const LikelihoodTable& table, long long games,
                                 const std::vector<int>& machineTypes)
    : table_(table), games_(games) {
    for (const CellDays& cell : table.cells) {
        const bool asked = std::find(machineTypes.begin(), machineTypes.end(),
                                     cell.cell.machineType) != machineTypes.end();
        bonuses_.push_back(asked ? BonusCounts(cell, games) : BonusCounts());
    }
}

double LikelihoodModel::logLikelihood(int machineType, int setting, const Observation& o) const {
    return bonusCounts(machineType, setting).logLikelihood(o.big, o.regular) +
           smallWinLogLikelihood(table_.cell(machineType, setting), o);
}

namespace {

// The cell's bonuses a game over all its days.
std::array<double, 2> bonusRates(const CellDays& cell) {
    long long games = 0, big = 0, regular = 0;
    for (const BonusDay& day : cell.days) {
        games += day.games;
        big += static_cast<long long>(day.bigGames.size());
        regular += static_cast<long long>(day.regularGames.size());
    }
    if (games == 0) return {0, 0};
    return {static_cast<double>(big) / games, static_cast<double>(regular) / games};
}

double poissonLog(long long k, double mean) {
    if (k < 0) return -INFINITY;
    if (mean <= 0) return k == 0 ? 0 : -INFINITY;
    return k * std::log(mean) - mean - std::lgamma(k + 1.0);
}

double binomialLog(long long n, long long k, double p) {
    if (k < 0 || k > n) return -INFINITY;
    p = std::clamp(p, 1e-12, 1 - 1e-12);
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
           k * std::log(p) + (n - k) * std::log1p(-p);
}

}  // namespace

RateLikelihood::RateLikelihood(std::vector<WeighedTable> tables, Kind kind) : kind_(kind) {
    double total = 0;
    for (const WeighedTable& t : tables) total += t.weight;
    for (std::size_t c = 0; c < tables.front().table->cells.size(); ++c) {
        std::array<double, 2> rate{};
        double ratio = 0;
        for (const WeighedTable& t : tables) {
            const std::array<double, 2> r = bonusRates(t.table->cells[c]);
            for (int i = 0; i < 2; ++i) rate[i] += t.weight / total * r[i];
            ratio += t.weight / total * t.table->cells[c].ratio();
        }
        rates_.push_back(rate);
        ratios_.push_back(ratio);
    }
}

double RateLikelihood::logLikelihood(int machineType, int setting, const Observation& o) const {
    const auto& rate = rates_[static_cast<std::size_t>((machineType - 1) * 6 + setting - 1)];
    if (kind_ == Kind::binomial)
        return binomialLog(o.games, o.big, rate[0]) + binomialLog(o.games, o.regular, rate[1]);
    const double n = static_cast<double>(o.games);
    return poissonLog(o.big, rate[0] * n) + poissonLog(o.regular, rate[1] * n);
}

double RateLikelihood::payoutRatio(int machineType, int setting) const {
    return ratios_[static_cast<std::size_t>((machineType - 1) * 6 + setting - 1)];
}

}  // namespace velmo::analysis
