// The simulated days the estimator's likelihoods come from: for every machine type and setting,
// many long days of the real program with the game of each bonus, and the rate and spread of the
// small wins. Made once by the simulator and kept in the cache folder.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/likelihood_table_hash.h"
#include "analysis/observed_days.h"

namespace velmo::analysis {

// The window lengths at which the counts' means and covariances are measured.
inline constexpr std::array<long long, 6> kSpreadLengths = {500, 1000, 2000, 4000, 8000, 16000};

// The counts of a window: big and regular bonuses, then the games with each small-win group.
inline constexpr int kCounts = 2 + kGroups;

// Means and covariances of a window's counts, per game of the window.
struct CountMoments {
    bool measured = false;  // false where the days were too short for two windows
    std::array<double, kCounts> mean{};
    std::array<std::array<double, kCounts>, kCounts> covariance{};
};

struct BonusDay {
    long long games = 0;
    std::vector<std::int32_t> bigGames;
    std::vector<std::int32_t> regularGames;
};

struct CellDays {
    sim::Cell cell;
    long long bet = 0;  // over all its days
    long long paid = 0;
    std::vector<BonusDay> days;
    // Measured on windows of each of kSpreadLengths games. The small wins go with the bonuses:
    // a game that pays a bonus pays no small win.
    std::array<CountMoments, kSpreadLengths.size()> moments{};

    double ratio() const {
        return bet > 0 ? static_cast<double>(paid) / static_cast<double>(bet) : 0.0;
    }
};

struct TableSize {
    sim::Player player = sim::Player::demo;
    int machines = 200;       // per cell
    long long games = 20000;  // per day
};

struct LikelihoodTable {
    TableSize size;
    std::vector<CellDays> cells;  // every type and setting, in that order

    const CellDays& cell(int machineType, int setting) const {
        return cells[static_cast<std::size_t>((machineType - 1) * 6 + (setting - 1))];
    }
};

// The table's machines are switched on at seconds 0, 1, 2, ...: held-out machines for its
// calibration are taken from elsewhere in the day.
inline constexpr int kTableFirstSecond = 0;

// Plays the table's days (size.machines × 18 cells of size.games games) on `threads` threads.
LikelihoodTable makeLikelihoodTable(const TableSize& size, int threads);

// The table as text: whole numbers and the measured rates, then a checksum line of all above.
// With `checksum`, the checksum written is given too.
void writeLikelihoodTable(std::ostream& out, const LikelihoodTable& table,
                          std::uint64_t* checksum = nullptr);
// A table whose checksum matches and whose text is a whole table; else nullopt and, when `why`
// is given, the reason as the end of a sentence about the file (" does not match its checksum").
// With `checksum`, the checksum of a table read is given too.
std::optional<LikelihoodTable> readLikelihoodTable(std::istream& in, std::string* why = nullptr,
                                                   std::uint64_t* checksum = nullptr);
// The text's last line for a text above it of that checksum: "checksum " and 16 hex digits.
std::string likelihoodTableChecksumLine(std::uint64_t checksum);

// The table's text above the checksum line, and that text read back: the table when the text
// is a whole table, else nullopt. The numbers are read as std::from_chars reads them. With
// `checksum`, the text's tableHash is taken piece by piece as it is read (whole or not).
std::string likelihoodTableText(const LikelihoodTable& table);
std::optional<LikelihoodTable> parseLikelihoodTableText(std::string_view text,
                                                        std::uint64_t* checksum = nullptr);
// The same text in pieces, each of whole lines (the last may lack its line end), until an empty
// piece: a large table is read through a small buffer.
using TextPieces = std::function<std::string_view()>;
std::optional<LikelihoodTable> parseLikelihoodTableText(const TextPieces& more,
                                                        std::uint64_t* checksum = nullptr);

// True when this program plays the table's first day as the table has it (its first 1000
// games): a table made by a program that plays otherwise is out of date.
bool madeByThisProgram(const LikelihoodTable& table);
// The same in two halves, so that the day can be played while the table is read: the day the
// check plays for a table of that size, and the check against it.
ObservedDay checkDay(const TableSize& size);
bool madeByThisProgram(const LikelihoodTable& table, const ObservedDay& played);

// Where the table of that size is kept: $XDG_CACHE_HOME/velmorantix (~/.cache/velmorantix).
std::string cachedTablePath(const TableSize& size);

}  // namespace velmo::analysis
