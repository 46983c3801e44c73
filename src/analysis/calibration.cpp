// Held-out days observed from their first game, the estimator's answers binned against the
// truth, scored against the plain Poisson estimator, and the games that tell settings apart.
#include "analysis/calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/player_mix.h"
#include "analysis/posterior.h"

namespace velmo::analysis {
namespace {

// The bins are tenths of probability. writeCalibration() spells out their ten headings by hand, so
// a change here needs a change there.
constexpr int kBins = 10;
// A posterior that rounds to nothing is scored as this log, so one day cannot take the mean.
constexpr double kLowestLog = -50;

using HeldOut = std::vector<std::vector<ObservedDay>>;  // by cell (type, setting), machine

// Types and settings count from 1, and the cells must lie type by type with six settings each:
// type 2, setting 3 is at (2 - 1) * 6 + 3 - 1 = 8. Nothing checks the range.
const std::vector<ObservedDay>& daysOf(const HeldOut& days, int type, int setting) {
    return days[static_cast<std::size_t>((type - 1) * 6 + setting - 1)];
}

// Asks the model about every held-out day of the type and counts each candidate's posterior as one
// statement, true only for the day's own cell. Type 0 stands for an unknown type: the days of all
// three types are used, and the estimator must choose among all three.
ReliabilityRow reliability(const CountsLikelihood& model, const HeldOut& days, int type,
                           long long games, bool smallWins) {
    ReliabilityRow row{type, games, smallWins, false, std::vector<ReliabilityBin>(kBins), 0, 0};
    EstimateQuestion q;
    q.machineTypes = type == 0 ? std::vector<int>{1, 2, 3} : std::vector<int>{type};
    long long machines = 0, right = 0, statements = 0;
    for (int t : q.machineTypes) {
        for (int s = 1; s <= 6; ++s) {
            for (const ObservedDay& day : daysOf(days, t, s)) {
                q.observed = observeWindow(day, 0, games, smallWins);
                const SettingEstimate e = estimateSetting(model, q);
                // On a tie the first candidate wins. The result is dereferenced below, so there
                // must be at least one candidate.
                const auto best = std::max_element(
                    e.candidates.begin(), e.candidates.end(),
                    [](const auto& a, const auto& b) { return a.posterior < b.posterior; });
                ++machines;
                if (best->cell.machineType == t && best->cell.setting == s) ++right;
                for (const CandidateSetting& c : e.candidates) {
                    const bool truth = c.cell.machineType == t && c.cell.setting == s;
                    // A posterior of 0.37 goes to bin 3. A posterior of exactly 1 would give 10,
                    // one past the end, so it is held to bin 9.
                    ReliabilityBin& bin =
                        row.bins[std::min(kBins - 1, static_cast<int>(c.posterior * kBins))];
                    ++bin.statements;
                    bin.stated += c.posterior;
                    bin.true_ += truth ? 1 : 0;
                    ++statements;
                }
            }
        }
    }
    for (ReliabilityBin& bin : row.bins) {
        if (bin.statements == 0) continue;
        // This needs the sums, so it comes before the divisions below. Dividing by all statements
        // weighs each bin by its share: 20 of 100 statements with 5 stated and 3 true add |5 - 3|
        // / 100 = 0.02, the same as 0.2 * |0.25 - 0.15|.
        row.calibrationError += std::abs(bin.stated - bin.true_) / statements;
        bin.stated /= bin.statements;
        bin.true_ /= bin.statements;
    }
    row.rightShare = machines > 0 ? static_cast<double>(right) / machines : 0;
    return row;
}

// The natural log of the posterior given to the day's real cell. A cell that isn't among the
// candidates scores the same floor as one with a posterior of 0.
double trueCellLog(const CountsLikelihood& model, const EstimateQuestion& q, int type,
                   int setting) {
    // The loop's reference to the candidates keeps the whole temporary estimate alive until the
    // loop ends.
    for (const CandidateSetting& c : estimateSetting(model, q).candidates)
        if (c.cell.machineType == type && c.cell.setting == setting)
            return c.posterior > 0 ? std::max(kLowestLog, std::log(c.posterior)) : kLowestLog;
    return kLowestLog;
}

// The standard error of a mean from running sums. For the values 1 and 3 the sum is 4 and the
// squares 10, giving sqrt((5 - 4) / 1) = 1. Rounding can push the variance of nearly equal values
// just below 0, hence the max. With fewer than two values there is no spread to measure, and 0 is
// returned.
double standardError(double sum, double squares, long long n) {
    if (n < 2) return 0;
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, (squares / n - mean * mean) / (n - 1)));
}

// Scores both estimators on the same days. Type 0 pools the three types; typeKnown decides
// separately whether the candidates are only the day's own type or all three, so type 0 with a
// known type still asks about one type at a time.
LogScoreRow logScores(const CountsLikelihood& model, const CountsLikelihood& poisson,
                      const HeldOut& days, int type, bool typeKnown, long long games) {
    LogScoreRow row{type, typeKnown, games};
    std::array<double, 3> sum{}, squares{};
    for (int t = 1; t <= 3; ++t) {
        if (type != 0 && t != type) continue;
        EstimateQuestion q;
        q.machineTypes = typeKnown ? std::vector<int>{t} : std::vector<int>{1, 2, 3};
        for (int s = 1; s <= 6; ++s) {
            for (const ObservedDay& day : daysOf(days, t, s)) {
                q.observed = observeWindow(day, 0, games, false);
                const double a = trueCellLog(model, q, t, s), b = trueCellLog(poisson, q, t, s);
                // The difference is taken day by day, so gainError measures the spread of the
                // paired gain; it can't be worked out from the two separate errors.
                const double x[3] = {a, b, a - b};
                for (int i = 0; i < 3; ++i) {
                    sum[i] += x[i];
                    squares[i] += x[i] * x[i];
                }
                ++row.days;
            }
        }
    }
    if (row.days == 0) return row;
    row.table = sum[0] / row.days;
    row.poisson = sum[1] / row.days;
    row.tableError = standardError(sum[0], squares[0], row.days);
    row.poissonError = standardError(sum[1], squares[1], row.days);
    row.gainError = standardError(sum[2], squares[2], row.days);
    return row;
}

// Looks for the first tried length at which two settings are told apart in both directions. A
// pair's games stays 0 until one is found, and remains 0 if none is.
std::vector<TellApart> tellApart(const std::vector<WeighedTable>& players, const HeldOut& days,
                                 long long longest, long long apartLongest, int threads) {
    std::vector<TellApart> pairs;
    // Two ways of counting, three types and three lower settings, each set against setting 6, make
    // 18 pairs.
    for (bool small : {false, true})
        for (int type = 1; type <= 3; ++type)
            for (int lower : {5, 4, 1}) pairs.push_back({{type, lower, 6, 0, {}}, small});
    for (long long n : apartLengths(apartLongest)) {
        // The model depends only on the length, so one is built per length and shared by all the
        // pairs.
        const PlayerMix model(players, piecesOf(n, longest), threads);
        for (TellApart& p : pairs) {
            // A pair already settled is skipped, which keeps its first successful length and ends
            // its list of tries there.
            if (p.pair.games != 0) continue;
            TellingApart& t = p.pair;
            const ApartLength tried{
                n,
                toldRightShare(model, t.machineType, t.lower, t.upper,
                               daysOf(days, t.machineType, t.lower), n, longest, p.smallWins),
                toldRightShare(model, t.machineType, t.upper, t.lower,
                               daysOf(days, t.machineType, t.upper), n, longest, p.smallWins)};
            t.tried.push_back(tried);
            // Both directions must pass, since a model that leans towards one setting would do
            // well on that setting's days alone.
            if (tried.lowerRight >= kToldApart && tried.upperRight >= kToldApart) t.games = n;
        }
    }
    return pairs;
}

}  // namespace

// Shares the machines of each cell among the players by weight and plays them. The result has one
// entry per cell in the order of cells, with the players' days one after another inside it.
std::vector<std::vector<ObservedDay>> heldOutDays(const std::vector<WeighedTable>& players,
                                                  const std::vector<sim::Cell>& cells, int machines,
                                                  long long games, int threads) {
    double total = 0;
    for (const WeighedTable& p : players) total += p.weight;
    HeldOut days(cells.size());
    for (const WeighedTable& p : players) {
        if (p.weight <= 0) continue;
        DaysPlan plan;
        plan.cells = cells;
        // With 100 machines and weights 1 and 2 the shares are 33 and 67. Each share is rounded by
        // itself, so the sum can miss the plan: three equal weights give 33 each, 99 in all. A
        // small positive weight still gets one machine.
        plan.machines = std::max(1, static_cast<int>(std::lround(machines * p.weight / total)));
        plan.games = games;
        plan.firstSecond = kHeldOutFirstSecond;
        plan.player = p.table->size.player;
        plan.threads = threads;
        HeldOut played = playObservedDays(plan);
        for (std::size_t c = 0; c < cells.size(); ++c)
            for (ObservedDay& day : played[c]) days[c].push_back(std::move(day));
    }
    return days;
}

// Plays the held-out days once, long enough for every question, then uses them for all the tables.
// It needs at least one player and at least one length.
Calibration calibrate(const std::vector<WeighedTable>& players, const CalibrationPlan& plan) {
    long long longest = 0;
    for (const WeighedTable& p : players) {
        // The shortest of the tables' longest observations sets the limit for all; 0 means that no
        // table has been looked at yet.
        const long long l = longestObservation(*p.table);
        longest = longest == 0 ? l : std::min(longest, l);
    }
    long long needed = plan.apartLongest;
    // With a limit of 8000, lengths 1000 and 10000 and an apartLongest of 5000, the days are
    // played for 8000 games. apartLongest itself is not cut to the limit.
    for (long long n : plan.lengths) needed = std::max(needed, std::min(n, longest));
    std::vector<sim::Cell> cells;
    // The order of the first table's cells becomes the order of the held-out days, and daysOf()
    // finds its cell by that order.
    for (const CellDays& cell : players.front().table->cells) cells.push_back(cell.cell);
    const HeldOut heldOut = heldOutDays(players, cells, plan.machines, needed, plan.threads);

    Calibration c;
    c.machines = plan.machines;
    c.players = players;
    const RateLikelihood poisson(players, RateLikelihood::Kind::poisson);
    for (long long n : plan.lengths) {
        // A length beyond the limit gets no row at all, rather than a row for a shorter one.
        if (n > longest) continue;
        const PlayerMix model(players, {n}, plan.threads);
        for (bool small : {false, true})
            for (int type : {1, 2, 3, 0})
                c.rows.push_back(reliability(model, heldOut, type, n, small));
        for (bool known : {true, false})
            for (int type : {1, 2, 3, 0})
                c.scores.push_back(logScores(model, poisson, heldOut, type, known, n));
    }
    // The textbook estimator on the same machines, at the longest of the lengths.
    const RateLikelihood binomial(players, RateLikelihood::Kind::binomial);
    for (int type : {1, 2, 3}) {
        // Takes the last entry of lengths, cut to the limit, so a row appears here even where the
        // loop above skipped that length.
        const long long n = std::min(longest, plan.lengths.back());
        ReliabilityRow row = reliability(binomial, heldOut, type, n, false);
        row.binomial = true;
        c.rows.push_back(row);
    }
    c.apart = tellApart(players, heldOut, longest, plan.apartLongest, plan.threads);
    return c;
}

// Gives a name alone for one player, "A and B, equally likely" for equal weights, and "A, B and C,
// weighed 1:2:1" otherwise. Weights are compared exactly with the first and printed as given, not
// scaled to a sum of 1.
std::string playersText(const std::vector<WeighedTable>& players) {
    std::string names;
    bool equal = true;
    for (std::size_t i = 0; i < players.size(); ++i) {
        names += (i == 0 ? "" : i + 1 == players.size() ? " and " : ", ");
        names += sim::playerName(players[i].table->size.player);
        equal = equal && players[i].weight == players.front().weight;
    }
    if (players.size() < 2) return names;
    if (equal) return names + ", equally likely";
    std::string weights;
    char text[32];
    for (std::size_t i = 0; i < players.size(); ++i) {
        std::snprintf(text, sizeof text, "%s%g", i == 0 ? "" : ":", players[i].weight);
        weights += text;
    }
    return names + ", weighed " + weights;
}

void writeCalibration(std::ostream& out, const Calibration& c) {
    char text[64];
    // This and score() below write into the same buffer, but return a copy as a string, so several
    // calls in one output chain don't overwrite each other.
    const auto percent = [&](double x) {
        std::snprintf(text, sizeof text, "%.0f%%", 100 * x);
        return std::string(text);
    };
    out << "Held-out machines: " << c.machines << " a cell, " << playersText(c.players) << " player"
        << (c.players.size() > 1 ? "s" : "") << ", observed from the first game.\n\n";
    out << "| type | games | counted | stated 0-10% | 10-20% | 20-30% | 30-40% | 40-50% | "
           "50-60% | 60-70% | 70-80% | 80-90% | 90-100% | error | most likely right |\n";
    out << "| --- | --- | --- |";
    // Ten bins and the two closing columns follow the three already written, which makes the 15
    // columns of the heading.
    for (int b = 0; b < kBins + 2; ++b) out << " --- |";
    out << "\n";
    for (const ReliabilityRow& row : c.rows) {
        out << "| "
            << (row.machineType == 0 ? std::string("unknown") : std::to_string(row.machineType))
            << " | " << row.games << " | "
            << (row.binomial    ? "bonuses, binomial"
                : row.smallWins ? "bonuses, small wins"
                                : "bonuses")
            << " |";
        for (const ReliabilityBin& bin : row.bins) {
            // An empty bin shows a dash, so it can't be taken for one whose statements were never
            // true, which shows 0%.
            if (bin.statements == 0) {
                out << " - |";
            } else {
                // The cell holds how often the statements came true, to be compared with the range
                // in the heading; the mean stated probability is not printed.
                out << " " << percent(bin.true_) << " (" << bin.statements << ") |";
            }
        }
        out << " " << percent(row.calibrationError) << " | " << percent(row.rightShare) << " |\n";
    }
    out << "\nLog score (the mean log posterior of the day's own cell, bonuses counted), the "
           "table's likelihoods against the plain Poisson estimator:\n\n"
           "| type | type known | games | days | table | Poisson | gain |\n"
           "| --- | --- | --- | --- | --- | --- | --- |\n";
    // The sign is printed for positive values too, so a gain and a loss are told apart at a
    // glance.
    const auto score = [&](double x, double error) {
        std::snprintf(text, sizeof text, "%+.3f ± %.3f", x, error);
        return std::string(text);
    };
    for (const LogScoreRow& row : c.scores) {
        out << "| " << (row.machineType == 0 ? std::string("all") : std::to_string(row.machineType))
            << " | " << (row.typeKnown ? "yes" : "no") << " | " << row.games << " | " << row.days
            << " | " << score(row.table, row.tableError) << " | "
            << score(row.poisson, row.poissonError) << " | "
            << score(row.table - row.poisson, row.gainError) << " |\n";
    }
    // The 90% is fixed text, while tellApart() tests against kToldApart, so the two have to change
    // together.
    out << "\n| type | settings | counted | games for 90% told right |\n| --- | --- | --- | --- "
           "|\n";
    for (const TellApart& p : c.apart) {
        out << "| " << p.pair.machineType << " | " << p.pair.lower << " or " << p.pair.upper
            << " | " << (p.smallWins ? "bonuses, small wins" : "bonuses") << " | "
            << (p.pair.games == 0 ? std::string("more than tried") : std::to_string(p.pair.games))
            << " |\n";
    }
}

}  // namespace velmo::analysis
