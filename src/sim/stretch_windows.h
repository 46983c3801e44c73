// The largest pay over any stretch of 400, 6,000 and 17,500 consecutive games of one machine:
// the stretches over which the type test bounds a machine's payout ratio.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmo::sim {

inline constexpr int kStretchCount = 3;
inline constexpr std::array<int, kStretchCount> kStretchGames = {400, 6000, 17500};
// The highest payout ratio, in percent, the type test allows over each stretch.
inline constexpr std::array<int, kStretchCount> kStretchLimitPercent = {300, 150, 120};

// The best of newer[i] - older[i], on the widest vectors the processor has. The notes are the
// day's pay modulo 2^32, and a stretch pays far less than 2^31, so the difference of two is its
// exact pay.
std::int32_t bestPayDifference(const std::uint32_t* newer, const std::uint32_t* older,
                               std::size_t count);
// The plain code or the widest vectors (the default); for the tests, which measure with both.
// Returns whether the widest vectors are in use.
bool useWidestStretchVectors(bool widest);

// A game only notes the day's pay so far; the stretches ending in a block of games are measured
// together when the block is full, each as the difference of two such notes, in a loop the
// compiler runs on vectors. A day ending inside a block has that block's stretches measured when
// the best is asked for.
class StretchWindows {
public:
    StretchWindows() : paidUpTo_(kHistory) {}

    // The day's counts after its next game: the games played and the pay so far (the caller
    // keeps both anyway, so a game here is one note).
    void addGame(long long games, long long paidSoFar) {
        games_ = games;
        paidUpTo_[static_cast<std::size_t>(games & kMask)] = static_cast<std::uint32_t>(paidSoFar);
        if ((games & (kBlock - 1)) == 0) measureBlock();
    }

    // The largest pay over any whole stretch of that many games; -1 while no stretch is complete.
    long long bestPaid(int stretch) const {
        return std::max(best_[static_cast<std::size_t>(stretch)],
                        bestEndingAfter(stretch, measured_));
    }

private:
    // A power of two above the longest stretch and a block, so the pay so far of the game a
    // stretch starts after is still kept, found by masking.
    static constexpr long long kHistory = 32768;
    static constexpr long long kMask = kHistory - 1;
    static constexpr long long kBlock = 256;
    static_assert(kStretchGames[kStretchCount - 1] + kBlock <= kHistory);
    static_assert(kHistory % kBlock == 0);

    // The best stretch among those ending after game `after`, up to the last game added.
    long long bestEndingAfter(int stretch, long long after) const {
        const long long length = kStretchGames[static_cast<std::size_t>(stretch)];
        std::int32_t best = -1;
        // In pieces where neither game's place runs past the end of the history.
        for (long long end = std::max(after + 1, length); end <= games_;) {
            const long long newer = end & kMask;
            const long long older = (end - length) & kMask;
            const long long count =
                std::min({games_ + 1 - end, kHistory - newer, kHistory - older});
            best = std::max(best, bestPayDifference(&paidUpTo_[static_cast<std::size_t>(newer)],
                                                    &paidUpTo_[static_cast<std::size_t>(older)],
                                                    static_cast<std::size_t>(count)));
            end += count;
        }
        return best;
    }

    [[gnu::noinline]] void measureBlock() {
        for (int w = 0; w < kStretchCount; ++w) best_[static_cast<std::size_t>(w)] = bestPaid(w);
        measured_ = games_;
    }

    // Entry g & kMask: the pay of games 1 to g, modulo 2^32 (entry 0 starts as game 0's, 0).
    std::vector<std::uint32_t> paidUpTo_;
    long long games_ = 0;
    long long measured_ = 0;  // the stretches ending up to this game are in best_
    std::array<long long, kStretchCount> best_{-1, -1, -1};
};

}  // namespace velmo::sim
