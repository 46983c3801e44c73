// Making the table from simulated days, and the checksum line that closes its text.
#include "analysis/likelihood_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velmo::analysis {
namespace {

// The last line: a 64-bit tableHash of every byte above it, so that a count changed or a digit
// flipped on the disk reads as a damaged table, not as other days.
constexpr const char* kChecksumWord = "checksum";

std::string checksumLine(std::uint64_t checksum) {
    char line[40];
    std::snprintf(line, sizeof line, "%s %016llx", kChecksumWord,
                  static_cast<unsigned long long>(checksum));
    return line;
}

// The stream in pieces of whole lines up to its checksum line, the first line that starts
// with the word, read through one buffer that is used again for every piece.
class TablePieces {
public:
    explicit TablePieces(std::istream& in) : source_(in.rdbuf()) {}

    std::string_view next() {
        if (checksumFound_) return {};
        bytes_.erase(0, used_);
        used_ = 0;
        std::size_t lineEnd;
        while ((lineEnd = bytes_.rfind('\n')) == std::string::npos && readMore()) {
        }
        const std::size_t end = lineEnd == std::string::npos ? bytes_.size() : lineEnd + 1;
        for (std::size_t line = 0; line < end;) {
            const std::size_t stop = std::min(bytes_.find('\n', line), end);
            if (bytes_.compare(line, kPrefix.size(), kPrefix) == 0) return checksumAt(line, stop);
            line = stop + 1;
        }
        used_ = end;
        return std::string_view(bytes_).substr(0, end);
    }

    bool checksumFound() const { return checksumFound_; }
    const std::string& checksumLine() const { return checksumLine_; }
    bool checksumLast() const { return checksumLast_; }

private:
    static constexpr std::string_view kPrefix = "checksum ";
    static constexpr std::size_t kPiece = 256 * 1024;

    bool readMore() {
        if (!source_) return false;
        const std::size_t had = bytes_.size();
        bytes_.resize(had + kPiece);
        const std::streamsize got = source_->sgetn(bytes_.data() + had, kPiece);
        bytes_.resize(had + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
        if (got <= 0) source_ = nullptr;
        return got > 0;
    }

    // The lines before the one at `line`, which ends at `stop`; and whether anything follows.
    std::string_view checksumAt(std::size_t line, std::size_t stop) {
        checksumFound_ = true;
        checksumLine_ = bytes_.substr(line, stop - line);
        checksumLast_ = stop + 1 >= bytes_.size() && !readMore();
        return std::string_view(bytes_).substr(0, line);
    }

    std::streambuf* source_;
    std::string bytes_;
    std::size_t used_ = 0;
    bool checksumFound_ = false;
    std::string checksumLine_;
    bool checksumLast_ = false;
};

// The counts of the window of `steps` steps of kStepGames games from step `first`.
std::array<double, kCounts> windowCounts(const ObservedDay& day, long long first, long long steps) {
    std::array<double, kCounts> x{};
    x[0] = day.bigIn(first * kStepGames, steps * kStepGames);
    x[1] = day.regularIn(first * kStepGames, steps * kStepGames);
    // smallWinsBy holds running totals at the step boundaries, so the difference of two entries is
    // the count between them.
    const auto& from = day.smallWinsBy[static_cast<std::size_t>(first)];
    const auto& to = day.smallWinsBy[static_cast<std::size_t>(first + steps)];
    for (int k = 0; k < kGroups; ++k) x[2 + k] = to[k] - from[k];
    return x;
}

// The counts' means and covariances of a cell over windows of each measured length.
void measureMoments(const std::vector<ObservedDay>& days, CellDays& cell) {
    for (std::size_t l = 0; l < kSpreadLengths.size(); ++l) {
        // The lengths must be whole multiples of kStepGames: the division would otherwise round
        // the window down while the moments are still divided by the full length.
        const long long steps = kSpreadLengths[l] / kStepGames;
        // Windows half a window apart: overlapping, so more of them, each unbiased.
        const long long stride = std::max(1LL, steps / 2);
        std::array<double, kCounts> sum{};
        std::array<std::array<double, kCounts>, kCounts> products{};
        long long windows = 0;
        for (const ObservedDay& day : days) {
            // Entry 0 stands for the start of the day, so there is one step fewer than entries.
            const auto last = static_cast<long long>(day.smallWinsBy.size()) - 1;
            for (long long first = 0; first + steps <= last; first += stride) {
                const auto x = windowCounts(day, first, steps);
                for (int i = 0; i < kCounts; ++i) {
                    sum[i] += x[i];
                    for (int j = 0; j < kCounts; ++j) products[i][j] += x[i] * x[j];
                }
                ++windows;
            }
        }
        // The covariance divides by windows - 1, so one window is not enough. The length stays
        // unmeasured, and momentsAt passes over it.
        if (windows < 2) continue;
        CountMoments& m = cell.moments[l];
        m.measured = true;
        const double games = static_cast<double>(kSpreadLengths[l]);
        for (int i = 0; i < kCounts; ++i) m.mean[i] = sum[i] / windows / games;
        // The sample covariance from running sums, then per game. Two windows with counts 2 and 4
        // have sum 6 and squares 20, so 20 - 36 / 2 = 2, over 1; for windows of 500 games that is
        // stored as 0.004.
        for (int i = 0; i < kCounts; ++i)
            for (int j = 0; j < kCounts; ++j)
                m.covariance[i][j] =
                    (products[i][j] - sum[i] * sum[j] / windows) / (windows - 1) / games;
    }
}

}  // namespace

// Plays all 18 cells in one plan and condenses each: the bonus games are kept for every day, the
// small wins only as moments. The cells go in by type and then setting, the order
// LikelihoodTable::cell computes its index from.
LikelihoodTable makeLikelihoodTable(const TableSize& size, int threads) {
    DaysPlan plan;
    for (int type = 1; type <= 3; ++type)
        for (int setting = 1; setting <= 6; ++setting) plan.cells.push_back({type, setting});
    plan.machines = size.machines;
    plan.games = size.games;
    plan.firstSecond = kTableFirstSecond;
    plan.player = size.player;
    plan.threads = threads;
    const auto days = playObservedDays(plan);
    LikelihoodTable table;
    table.size = size;
    for (std::size_t c = 0; c < plan.cells.size(); ++c) {
        CellDays cell;
        cell.cell = plan.cells[c];
        for (const ObservedDay& day : days[c]) {
            cell.bet += day.bet;
            cell.paid += day.paid;
            cell.days.push_back({day.games, day.bigGames, day.regularGames});
        }
        // Measured from the full days, since the step totals it needs are not kept in the table.
        measureMoments(days[c], cell);
        table.cells.push_back(std::move(cell));
    }
    return table;
}

void writeLikelihoodTable(std::ostream& out, const LikelihoodTable& table,
                          std::uint64_t* checksum) {
    const std::string text = likelihoodTableText(table);
    const std::uint64_t hash = tableHash(text);
    out << text << checksumLine(hash) << "\n";
    if (checksum) *checksum = hash;
}

std::optional<LikelihoodTable> readLikelihoodTable(std::istream& in, std::string* why,
                                                   std::uint64_t* checksum) {
    TablePieces pieces(in);
    // Read and hashed in one pass; the checksum is judged first, so a damaged table is called
    // that, whatever its text has become.
    std::uint64_t hash = 0;
    auto table = parseLikelihoodTableText([&] { return pieces.next(); }, &hash);
    in.setstate(std::ios::eofbit);
    if (!pieces.checksumFound()) {
        if (why) *why = " has no checksum (cut short, or made by an older program)";
        return std::nullopt;
    }
    if (!pieces.checksumLast() || pieces.checksumLine() != checksumLine(hash)) {
        if (why) *why = " does not match its checksum";
        return std::nullopt;
    }
    if (!table && why) *why = " is not a likelihood table";
    if (table && checksum) *checksum = hash;
    return table;
}

std::string likelihoodTableChecksumLine(std::uint64_t checksum) {
    return checksumLine(checksum);
}

namespace {

// About 7 bonuses at type 1 setting 1, so another program's play shows; short, as the skilled
// player's games are slow to play.
constexpr long long kCheckGames = 1000;

}  // namespace

ObservedDay checkDay(const TableSize& size) {
    DaysPlan plan;
    plan.cells = {{1, 1}};
    plan.games = std::min(kCheckGames, size.games);
    plan.firstSecond = kTableFirstSecond;
    plan.player = size.player;
    return playObservedDays(plan).front().front();
}

bool madeByThisProgram(const LikelihoodTable& table, const ObservedDay& day) {
    if (table.cells.empty() || table.cells.front().days.empty()) return false;
    const BonusDay& kept = table.cells.front().days.front();
    const sim::Cell first = table.cells.front().cell;
    if (first.machineType != 1 || first.setting != 1 ||
        day.games != std::min(kCheckGames, kept.games))
        return false;
    const auto prefix = [&](const std::vector<std::int32_t>& games) {
        return std::vector<std::int32_t>(games.begin(),
                                         std::upper_bound(games.begin(), games.end(), day.games));
    };
    return day.bigGames == prefix(kept.bigGames) && day.regularGames == prefix(kept.regularGames);
}

bool madeByThisProgram(const LikelihoodTable& table) {
    if (table.cells.empty() || table.cells.front().days.empty()) return false;
    TableSize size = table.size;
    size.games = table.cells.front().days.front().games;
    return madeByThisProgram(table, checkDay(size));
}

// Only builds the path and creates no folder. Player, machines and games are all in the name, so
// tables of different sizes do not overwrite each other: the default size ends in 200x20000.txt.
std::string cachedTablePath(const TableSize& size) {
    std::string folder;
    // A relative or empty XDG_CACHE_HOME is passed over in favour of HOME, so the cache does not
    // depend on the working directory.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') {
        folder = cache;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.cache";
    } else {
        folder = "/tmp";
    }
    return folder + "/velmorantix/likelihoods-" + sim::playerName(size.player) + "-" +
           std::to_string(size.machines) + "x" + std::to_string(size.games) + ".txt";
}

}  // namespace velmo::analysis
