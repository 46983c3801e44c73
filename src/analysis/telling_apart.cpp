// Windows of held-out days judged with two settings in the prior.
#include "analysis/telling_apart.h"

#include <algorithm>

#include "analysis/calibration.h"
#include "analysis/player_mix.h"
#include "analysis/posterior.h"

namespace velmo::analysis {

// The bonuses are counted game by game, the small wins as the difference of two running totals
// kept at every hundredth game. A window of 250 games from the day's start thus takes its small
// wins from the first 200 games.
Observation observeWindow(const ObservedDay& day, long long first, long long games,
                          bool smallWins) {
    Observation o;
    o.games = games;
    o.big = day.bigIn(first, games);
    o.regular = day.regularIn(first, games);
    if (smallWins) {
        const auto& from = day.smallWinsBy[static_cast<std::size_t>(first / kStepGames)];
        const auto& to = day.smallWinsBy[static_cast<std::size_t>((first + games) / kStepGames)];
        for (int k = 0; k < kGroups; ++k) o.smallWins[k] = to[k] - from[k];
    }
    return o;
}

// With pieces of 8000 games, 20000 games become 8000, 8000 and 4000. The piece must be above zero;
// fewer games than one piece give a single shorter day.
std::vector<long long> piecesOf(long long games, long long piece) {
    std::vector<long long> pieces(static_cast<std::size_t>(games / piece), piece);
    if (games % piece != 0) pieces.push_back(games % piece);
    return pieces;
}

double toldRightShare(const CountsLikelihood& model, int machineType, int truth, int other,
                      const std::vector<ObservedDay>& days, long long games, long long piece,
                      bool smallWins) {
    const std::vector<long long> pieces = piecesOf(games, piece);
    EstimateQuestion q;
    // With one machine type the candidates are settings 1 to 6 in order, which is why setting - 1
    // finds them below.
    q.machineTypes = {machineType};
    q.settingWeights = {0, 0, 0, 0, 0, 0};
    q.settingWeights[static_cast<std::size_t>(truth - 1)] = 1;
    q.settingWeights[static_cast<std::size_t>(other - 1)] = 1;
    long long right = 0, windows = 0;
    for (const ObservedDay& day : days) {
        // Games left over at a day's end are not used: a day of 8000 games gives two windows of
        // 3000.
        for (long long first = 0; first + games <= day.games; first += games) {
            q.moreDays.clear();
            long long at = first;
            for (long long length : pieces) {
                const Observation o = observeWindow(day, at, length, smallWins);
                // The first piece is the observation itself and the others are further days, whose
                // log-likelihoods estimateSetting() adds to it.
                if (at == first) {
                    q.observed = o;
                } else {
                    q.moreDays.push_back(o);
                }
                at += length;
            }
            const SettingEstimate e = estimateSetting(model, q);
            ++windows;
            if (e.candidates[static_cast<std::size_t>(truth - 1)].posterior >
                e.candidates[static_cast<std::size_t>(other - 1)].posterior)
                ++right;
        }
    }
    return windows > 0 ? static_cast<double>(right) / static_cast<double>(windows) : -1;
}

// The list must stay in rising order: compareSettings() stops at the first length that passes and
// takes it for the fewest.
std::vector<long long> apartLengths(long long longest) {
    std::vector<long long> lengths;
    for (long long n : {250LL,   500LL,   1000LL,  1500LL,  2000LL,  3000LL,  4000LL,
                        5000LL,  6000LL,  8000LL,  10000LL, 12000LL, 14000LL, 16000LL,
                        18000LL, 20000LL, 25000LL, 30000LL, 40000LL, 50000LL, 60000LL})
        if (n <= longest) lengths.push_back(n);
    return lengths;
}

// Lengths are tried from the shortest up, each on both settings' held-out days, until both shares
// reach kToldApart. If none does, games stays 0 and tried still holds every share measured.
TellingApart compareSettings(const std::vector<WeighedTable>& players, int machineType, int lower,
                             int upper, int machines, int threads) {
    long long longest = 0;
    for (const WeighedTable& p : players) {
        const long long l = longestObservation(*p.table);
        // Zero marks that no table has been read yet. The shortest table sets the limit, because
        // every player's model must be able to judge a piece.
        longest = longest == 0 ? l : std::min(longest, l);
    }
    TellingApart answer{machineType, lower, upper, 0, {}};
    long long tried = 0;
    // The longer days are made only if the first round finds no answer.
    for (long long days : {longest, 3 * longest}) {
        const auto held = heldOutDays(players, {{machineType, lower}, {machineType, upper}},
                                      machines, days, threads);
        for (long long n : apartLengths(days)) {
            // The second round goes on where the first ended: with 8000-game tables it starts at
            // 10000.
            if (n <= tried) continue;
            // The models are made for just the piece lengths that toldRightShare() will observe;
            // PlayerMix::model() throws for any other.
            const PlayerMix model(players, piecesOf(n, longest), threads, {machineType});
            const ApartLength at{
                n, toldRightShare(model, machineType, lower, upper, held[0], n, longest, false),
                toldRightShare(model, machineType, upper, lower, held[1], n, longest, false)};
            answer.tried.push_back(at);
            tried = n;
            if (at.lowerRight >= kToldApart && at.upperRight >= kToldApart) {
                answer.games = n;
                return answer;
            }
        }
    }
    return answer;
}

}  // namespace velmo::analysis
