// Windows of the table's days, their counts' chances, and the small wins' counts.
#include "analysis/likelihood.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmo::analysis {
namespace {

// Enough windows for a sure spread, few enough to make the model in a millisecond.
constexpr long long kMostWindows = 40000;

// The moments per game at `games` from the measured lengths, in steps of the logarithm of the
// length; the nearest measured length outside them.
CountMoments momentsAt(const CellDays& cell, long long games) {
    std::vector<std::pair<double, const CountMoments*>> known;
    for (std::size_t l = 0; l < kSpreadLengths.size(); ++l) {
        if (cell.moments[l].measured)
            known.push_back({std::log(static_cast<double>(kSpreadLengths[l])), &cell.moments[l]});
    }
    if (known.empty()) return {};
    // At least one game, so that the logarithm stays finite.
    const double x = std::log(static_cast<double>(std::max(1LL, games)));
    if (x <= known.front().first) return *known.front().second;
    if (x >= known.back().first) return *known.back().second;
    // The two returns above leave x strictly between the first and last known lengths, so the
    // search stops inside the list.
    std::size_t i = 1;
    while (x > known[i].first) ++i;
    // For 1500 games between 1000 and 2000, t is log 1.5 / log 2, about 0.585, rather than the 0.5
    // of a plain interpolation.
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
    // The covariance is taken by value because its lower triangle is overwritten with the factor.
    const std::size_t n = x.size();
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < j; ++k) cov[j][j] -= cov[j][k] * cov[j][k];
        // A pivot of zero or less has no usable square root and would spoil the divisions below.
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
        // Forward substitution: the squares of z add up to the squared distance in units of the
        // spread, and the logs of the diagonal to half the log determinant. For one count with
        // variance 4 that lies 2 off its mean, z is 1 and the result -0.5 - 0.693 - 0.919, about
        // -2.11.
        double v = x[i] - mean[i];
        for (std::size_t k = 0; k < i; ++k) v -= cov[i][k] * z[k];
        z[i] = v / cov[i][i];
        log += -0.5 * z[i] * z[i] - std::log(cov[i][i]) - 0.5 * std::log(2 * M_PI);
    }
    return log;
}

}  // namespace

BonusCounts::BonusCounts(const CellDays& cell, long long games) {
    long long usable = 0, whole = 0, played = 0;
    std::array<double, 2> bonuses{};
    for (const BonusDay& day : cell.days) {
        if (day.games >= games) usable += day.games - games + 1;
        whole += day.games / std::max(1LL, games);
        played += day.games;
        bonuses[0] += static_cast<double>(day.bigGames.size());
        bonuses[1] += static_cast<double>(day.regularGames.size());
    }
    // Windows a quarter of their length apart, or further when there would be too many.
    const long long stride = std::max({1LL, games / 4, usable / kMostWindows});
    std::array<double, 2> sum{}, squares{};
    for (const BonusDay& day : cell.days) {
        // The windows move forward, so where each starts and ends in a bonus list only grows.
        const std::vector<std::int32_t>* lists[2] = {&day.bigGames, &day.regularGames};
        std::array<std::size_t, 2> from{}, to{};
        for (long long first = 0; first + games <= day.games; first += stride) {
            for (std::size_t i = 0; i < 2; ++i) {
                const std::vector<std::int32_t>& g = *lists[i];
                while (from[i] < g.size() && g[from[i]] <= first) ++from[i];
                to[i] = std::max(to[i], from[i]);
                while (to[i] < g.size() && g[to[i]] <= first + games) ++to[i];
                const double x = static_cast<double>(to[i] - from[i]);
                sum[i] += x;
                squares[i] += x * x;
            }
            ++windows_;
        }
    }
    if (windows_ == 0) return;
    const double k = static_cast<double>(windows_);
    // The spread measured on `whole` windows that do not overlap is as sure as this, so an
    // excess within twice it is taken for chance.
    const double noise = 2 * std::sqrt(2.0 / static_cast<double>(std::max(1LL, whole)));
    for (std::size_t i = 0; i < 2; ++i) {
        Count& c = counts_[i];
        // The rate of all the days' games, which the windows' ends would weigh unevenly, with
        // half a bonus more, so that a count is possible even where the days showed none.
        c.mean = (bonuses[i] + 0.5) / static_cast<double>(played) * static_cast<double>(games);
        const double variance = std::max(0.0, squares[i] / k - (sum[i] / k) * (sum[i] / k));
        c.spread = variance / c.mean - 1 > noise ? variance / c.mean : 1.0;
        if (c.spread > 1) {
            c.size = c.mean / (c.spread - 1);
            c.logNorm = -std::lgamma(c.size) - c.size * std::log(c.spread);
            c.logStep = std::log1p(-1 / c.spread);
        }
    }
}

double BonusCounts::Count::logLikelihood(int k) const {
    if (spread == 1) return k * std::log(mean) - mean - std::lgamma(k + 1.0);
    return std::lgamma(k + size) - std::lgamma(k + 1.0) + logNorm + k * logStep;
}

double BonusCounts::logLikelihood(int big, int regular) const {
    if (windows_ == 0 || big < 0 || regular < 0) return -std::numeric_limits<double>::infinity();
    return counts_[0].logLikelihood(big) + counts_[1].logLikelihood(regular);
}

// The shortest day sets the limit, so up to this length every day still gives at least one window.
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
    // Nothing counted is no evidence: a factor of 1, so 0 in the logarithm.
    if (seen.empty()) return 0;
    const CountMoments m = momentsAt(cell, o.games);
    // The moments are per game, so means and covariances alike are multiplied by the number of
    // games.
    const double n = static_cast<double>(o.games);
    // The small wins given the bonuses: the normal conditioned on the two bonus counts.
    const double sbb = m.covariance[0][0] * n, sbr = m.covariance[0][1] * n,
                 srr = m.covariance[1][1] * n;
    const double det = sbb * srr - sbr * sbr;
    // When a bonus count has no spread, or the two move almost in step, the inverse is left at
    // zero. The small wins then keep their unconditioned mean and covariance.
    const bool conditioned = sbb > 0 && srr > 0 && det > 1e-9 * sbb * srr;
    const double inv[2][2] = {{conditioned ? srr / det : 0, conditioned ? -sbr / det : 0},
                              {conditioned ? -sbr / det : 0, conditioned ? sbb / det : 0}};
    const double db = o.big - m.mean[0] * n, dr = o.regular - m.mean[1] * n;
    std::vector<double> x, mean;
    std::vector<std::vector<double>> cov(seen.size(), std::vector<double>(seen.size()));
    for (std::size_t a = 0; a < seen.size(); ++a) {
        // The index among all counts, where the bonuses take 0 and 1; i - 2 is the small-win
        // group.
        const int i = seen[a];
        const double ci[2] = {m.covariance[i][0] * n, m.covariance[i][1] * n};
        x.push_back(*o.smallWins[static_cast<std::size_t>(i - 2)]);
        // The mean moves with the bonuses' distance from their own means. With independent
        // bonuses, a covariance of -4 with the big ones, their variance 16 and 8 more than
        // expected, it moves by -4 / 16 * 8 = -2.
        mean.push_back(m.mean[i] * n + (ci[0] * inv[0][0] + ci[1] * inv[1][0]) * db +
                       (ci[0] * inv[0][1] + ci[1] * inv[1][1]) * dr);
        for (std::size_t b = 0; b < seen.size(); ++b) {
            const int j = seen[b];
            const double cj[2] = {m.covariance[j][0] * n, m.covariance[j][1] * n};
            // Knowing the bonuses takes away the part of the covariance they explain: with the
            // numbers above, 4 * 4 / 16 = 1 off the variance.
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

// The small wins' term is conditioned on the bonuses, so the two logarithms add up to the joint
// likelihood. The observation's games should equal the length the model was made for, since the
// bonus windows have that length.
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
    // A rate of exactly 0 or 1 would make a logarithm infinite; clamped, one bonus in 1000 games
    // at rate 0 gives about -20.7.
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
