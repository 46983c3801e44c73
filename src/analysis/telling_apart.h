// How many games tell two settings of one machine type apart: the fewest games at which, with
// each of the two settings half of the prior, at least 90% of the windows of held-out days of
// each setting give their own setting the higher posterior.
#pragma once

#include <vector>

#include "analysis/likelihood.h"

namespace velmo::analysis {

// The share of the days' windows of `games` games, cut from each day's first game and none
// overlapping, whose posterior with `truth` and `other` half each puts `truth` over `other`.
// A tie counts as wrong. A window longer than `piece` games is observed as days of `piece`
// games and the rest (the lengths piecesOf gives). Nothing (-1) when no day is that long.
double toldRightShare(const CountsLikelihood& model, int machineType, int truth, int other,
                      const std::vector<ObservedDay>& days, long long games, long long piece,
                      bool smallWins);

// The lengths of the days an observation of `games` games is cut into, at most `piece` each:
// whole pieces, then what is left.
std::vector<long long> piecesOf(long long games, long long piece);

// The counts of the window of games first+1 .. first+games of a day; the small wins as of the
// hundredths of the day nearest below each end.
Observation observeWindow(const ObservedDay& day, long long first, long long games, bool smallWins);

struct ApartLength {
    long long games = 0;
    double lowerRight = 0;  // the share of the lower setting's windows told right
    double upperRight = 0;
};

struct TellingApart {
    int machineType = 0;
    int lower = 0, upper = 0;
    long long games = 0;  // the fewest tried with both shares 90% or more; 0: more than tried
    std::vector<ApartLength> tried;
};

inline constexpr double kToldApart = 0.9;

// The observation lengths tried, up to `longest` games.
std::vector<long long> apartLengths(long long longest);

// The games that tell settings `lower` and `upper` of a type apart for these players, on
// `machines` held-out machines a setting: days as long as the tables' first, then three times
// that (observed as several days) when those are not enough.
TellingApart compareSettings(const std::vector<WeighedTable>& players, int machineType, int lower,
                             int upper, int machines, int threads);

}  // namespace velmo::analysis
