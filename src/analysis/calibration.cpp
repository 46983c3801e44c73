// Held-out days observed from their first game, the estimator's answers binned against the truth.
#include "analysis/calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/posterior.h"

namespace velmo::analysis {
namespace {

// Equal bins of stated probability, each a tenth wide. The table heading in writeCalibration
// spells out these ten ranges, so the two must change together.
constexpr int kBins = 10;

// Cuts a played day down to what a watcher knows after its first games.
Observation observe(const ObservedDay& day, long long games, bool smallWins) {
    Observation o;
    o.games = games;
    o.big = day.bigIn(0, games);
    o.regular = day.regularIn(0, games);
    if (smallWins) {
        // The division rounds down, so a length that is not a multiple of kStepGames takes its
        // small wins from the step below while the bonuses are counted to the exact game.
        const auto& by = day.smallWinsBy[static_cast<std::size_t>(games / kStepGames)];
        for (int k = 0; k < kGroups; ++k) o.smallWins[k] = by[k];
    }
    return o;
}

using HeldOut = std::vector<std::vector<ObservedDay>>;  // by cell (type, setting), machine

// Asks the estimator about every held-out day of the type and compares each probability it states
// with the truth. Type 0 means the type is not told: the days of all three types are used and all
// three are offered as candidates.
ReliabilityRow reliability(const CountsLikelihood& model, const LikelihoodTable& table,
                           const HeldOut& days, int type, long long games, bool smallWins) {
    ReliabilityRow row{type, games, smallWins, false, std::vector<ReliabilityBin>(kBins), 0, 0};
    EstimateQuestion q;
    q.machineTypes = type == 0 ? std::vector<int>{1, 2, 3} : std::vector<int>{type};
    long long machines = 0, right = 0, statements = 0;
    for (int t : q.machineTypes) {
        for (int s = 1; s <= 6; ++s) {
            // Days lie six settings to a type, so type 2, setting 3 is at index 8. This rests on
            // the order of table.cells, which calibrate hands on to the played days.
            for (const ObservedDay& day : days[static_cast<std::size_t>((t - 1) * 6 + s - 1)]) {
                q.observed = observe(day, games, smallWins);
                const SettingEstimate e = estimateSetting(model, table, q);
                // On equal posteriors the first candidate wins.
                const auto best = std::max_element(
                    e.candidates.begin(), e.candidates.end(),
                    [](const auto& a, const auto& b) { return a.posterior < b.posterior; });
                ++machines;
                if (best->cell.machineType == t && best->cell.setting == s) ++right;
                for (const CandidateSetting& c : e.candidates) {
                    const bool truth = c.cell.machineType == t && c.cell.setting == s;
                    // A posterior of 0.37 falls in bin 3; one of exactly 1 would give bin 10, so
                    // it is held in the last.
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
    // Until here stated and true_ are sums, and the error must be added before they become means.
    // Dividing by all statements weights each bin by its size: with 200 statements, a bin whose
    // sums are 20 stated and 15 true adds 5 / 200 = 0.025.
    for (ReliabilityBin& bin : row.bins) {
        if (bin.statements == 0) continue;
        row.calibrationError += std::abs(bin.stated - bin.true_) / statements;
        bin.stated /= bin.statements;
        bin.true_ /= bin.statements;
    }
    row.rightShare = machines > 0 ? static_cast<double>(right) / machines : 0;
    return row;
}

// The share of days on which the true setting of the pair gets more than half the probability,
// when only those two settings are possible and equally likely beforehand. An even split counts as
// wrong.
double toldRight(const LikelihoodModel& model, const LikelihoodTable& table, const HeldOut& days,
                 const TellApart& pair, long long games) {
    EstimateQuestion q;
    q.machineTypes = {pair.machineType};
    q.settingWeights = {0, 0, 0, 0, 0, 0};
    q.settingWeights[static_cast<std::size_t>(pair.lower - 1)] = 1;
    q.settingWeights[static_cast<std::size_t>(pair.upper - 1)] = 1;
    long long right = 0, machines = 0;
    for (int s : {pair.lower, pair.upper}) {
        for (const ObservedDay& day :
             days[static_cast<std::size_t>((pair.machineType - 1) * 6 + s - 1)]) {
            q.observed = observe(day, games, pair.smallWins);
            const SettingEstimate e = estimateSetting(model, table, q);
            ++machines;
            // Indexing by setting needs a candidate for each of the six settings in order,
            // including those of weight 0.
            if (e.candidates[static_cast<std::size_t>(s - 1)].posterior > 0.5) ++right;
        }
    }
    return static_cast<double>(right) / machines;
}

}  // namespace

// Plays one set of days, long enough for every length asked, and reads all rows and pairs from
// beginnings of those same days.
Calibration calibrate(const LikelihoodTable& table, const CalibrationPlan& plan) {
    const long long longest = longestObservation(table);
    long long needed = 0;
    for (long long n : plan.lengths) needed = std::max(needed, n);
    // Lengths beyond the table's reach are not tried below, so they must not lengthen the days.
    for (long long n : plan.apartLengths)
        if (n <= longest) needed = std::max(needed, n);
    DaysPlan days;
    for (const CellDays& cell : table.cells) days.cells.push_back(cell.cell);
    days.machines = plan.machines;
    days.games = needed;
    days.firstSecond = kHeldOutFirstSecond;
    // The days need the player the table was built with, or the errors would also measure a
    // difference in play.
    days.player = table.size.player;
    days.threads = plan.threads;
    const HeldOut heldOut = playObservedDays(days);

    Calibration c;
    c.machines = plan.machines;
    for (long long n : plan.lengths) {
        if (n > longest) continue;
        // One model a length serves eight rows: four type choices, with and without small wins.
        const LikelihoodModel model(table, n);
        for (bool small : {false, true})
            for (int type : {1, 2, 3, 0})
                c.rows.push_back(reliability(model, table, heldOut, type, n, small));
    }
    // The textbook estimator on the same machines, at the longest of the lengths.
    const BinomialLikelihood binomial(table);
    for (int type : {1, 2, 3}) {
        // The last length is taken as the longest, so plan.lengths must be ascending and not
        // empty.
        const long long n = std::min(longest, plan.lengths.back());
        ReliabilityRow row = reliability(binomial, table, heldOut, type, n, false);
        row.binomial = true;
        c.rows.push_back(row);
    }
    std::vector<TellApart> pairs;
    // Twelve pairs: settings 4 or 6 and 1 or 6, for three types and both ways of counting. Games
    // stays 0 until a length suffices.
    for (bool small : {false, true})
        for (int type = 1; type <= 3; ++type)
            for (int lower : {4, 1}) pairs.push_back({type, lower, 6, small, 0});
    // Ascending lengths are needed here too: the loop stops at the first one beyond the table, and
    // a pair keeps the first length that reaches 90%, even if a later one would fall below it.
    for (long long n : plan.apartLengths) {
        if (n > longest) break;
        const LikelihoodModel model(table, n);
        for (TellApart& pair : pairs)
            if (pair.games == 0 && toldRight(model, table, heldOut, pair, n) >= 0.9) pair.games = n;
    }
    c.apart = pairs;
    return c;
}

void writeCalibration(std::ostream& out, const LikelihoodTable& table, const Calibration& c) {
    char text[64];
    // Returns a copy, since the buffer is shared and one output statement may call this twice.
    const auto percent = [&](double x) {
        std::snprintf(text, sizeof text, "%.0f%%", 100 * x);
        return std::string(text);
    };
    out << "Held-out machines: " << c.machines << " a cell, " << sim::playerName(table.size.player)
        << " player, observed from the first game.\n\n";
    out << "| type | games | counted | stated 0-10% | 10-20% | 20-30% | 30-40% | 40-50% | "
           "50-60% | 60-70% | 70-80% | 80-90% | 90-100% | error | most likely right |\n";
    out << "| --- | --- | --- |";
    // Two columns follow the bins, the error and the share most likely right; the first three are
    // already written.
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
            if (bin.statements == 0) {
                out << " - |";
            } else {
                // Shows how often the statements came true, to be held against the range in the
                // heading: 41 true of 120 prints as 34% (120).
                out << " " << percent(bin.true_) << " (" << bin.statements << ") |";
            }
        }
        out << " " << percent(row.calibrationError) << " | " << percent(row.rightShare) << " |\n";
    }
    out << "\n| type | settings | counted | games for 90% told right |\n| --- | --- | --- | --- "
           "|\n";
    for (const TellApart& pair : c.apart) {
        out << "| " << pair.machineType << " | " << pair.lower << " or " << pair.upper << " | "
            << (pair.smallWins ? "bonuses, small wins" : "bonuses") << " | "
            << (pair.games == 0 ? std::string("more than tried") : std::to_string(pair.games))
            << " |\n";
    }
}

}  // namespace velmo::analysis
