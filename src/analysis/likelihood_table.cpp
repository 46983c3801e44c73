// Making the table from simulated days, and the checksum line that closes its text.
#include "analysis/likelihood_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velmo::analysis {
namespace {

// The last line: a 64-bit FNV-1a of every byte above it, so that a count changed or a digit
// flipped on the disk reads as a damaged table, not as other days.
constexpr const char* kChecksumWord = "checksum";

std::string checksumLine(std::uint64_t checksum) {
    char line[40];
    std::snprintf(line, sizeof line, "%s %016llx", kChecksumWord,
                  static_cast<unsigned long long>(checksum));
    return line;
}

// Every byte of the stream, read in large pieces (the bounded reader counts them as they come).
std::string allBytes(std::istream& in) {
    std::string bytes;
    bytes.reserve(4 << 20);  // the default table's, so that it is not copied as it grows
    std::streambuf* source = in.rdbuf();
    constexpr std::size_t kPiece = 256 * 1024;
    for (std::streamsize got = 1; source && got > 0;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kPiece);
        got = source->sgetn(bytes.data() + had, static_cast<std::streamsize>(kPiece));
        bytes.resize(had + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
    }
    in.setstate(std::ios::eofbit);
    return bytes;
}

// The file's checksum line, the first line that starts with the word, and the text above it.
struct ChecksumLine {
    std::string_view text;
    std::string_view line;
    bool last = false;  // nothing follows it
};

std::optional<ChecksumLine> findChecksumLine(std::string_view bytes) {
    const std::string prefix = std::string(kChecksumWord) + " ";
    for (std::size_t line = 0; line < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', line), bytes.size());
        if (bytes.substr(line, end - line).starts_with(prefix))
            return ChecksumLine{bytes.substr(0, line), bytes.substr(line, end - line),
                                end + 1 >= bytes.size()};
        line = end + 1;
    }
    return std::nullopt;
}

// The counts of the window of `steps` steps of kStepGames games from step `first`.
std::array<double, kCounts> windowCounts(const ObservedDay& day, long long first, long long steps) {
    std::array<double, kCounts> x{};
    x[0] = day.bigIn(first * kStepGames, steps * kStepGames);
    x[1] = day.regularIn(first * kStepGames, steps * kStepGames);
    const auto& from = day.smallWinsBy[static_cast<std::size_t>(first)];
    const auto& to = day.smallWinsBy[static_cast<std::size_t>(first + steps)];
    for (int k = 0; k < kGroups; ++k) x[2 + k] = to[k] - from[k];
    return x;
}

// The counts' means and covariances of a cell over windows of each measured length.
void measureMoments(const std::vector<ObservedDay>& days, CellDays& cell) {
    for (std::size_t l = 0; l < kSpreadLengths.size(); ++l) {
        const long long steps = kSpreadLengths[l] / kStepGames;
        // Windows half a window apart: overlapping, so more of them, each unbiased.
        const long long stride = std::max(1LL, steps / 2);
        std::array<double, kCounts> sum{};
        std::array<std::array<double, kCounts>, kCounts> products{};
        long long windows = 0;
        for (const ObservedDay& day : days) {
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
        if (windows < 2) continue;
        CountMoments& m = cell.moments[l];
        m.measured = true;
        const double games = static_cast<double>(kSpreadLengths[l]);
        for (int i = 0; i < kCounts; ++i) m.mean[i] = sum[i] / windows / games;
        for (int i = 0; i < kCounts; ++i)
            for (int j = 0; j < kCounts; ++j)
                m.covariance[i][j] =
                    (products[i][j] - sum[i] * sum[j] / windows) / (windows - 1) / games;
    }
}

}  // namespace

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
        measureMoments(days[c], cell);
        table.cells.push_back(std::move(cell));
    }
    return table;
}

void writeLikelihoodTable(std::ostream& out, const LikelihoodTable& table) {
    const std::string text = likelihoodTableText(table);
    out << text << checksumLine(fnv1a(text)) << "\n";
}

std::optional<LikelihoodTable> readLikelihoodTable(std::istream& in, std::string* why) {
    const std::string bytes = allBytes(in);
    const auto checksum = findChecksumLine(bytes);
    if (!checksum) {
        if (why) *why = " has no checksum (cut short, or made by an older program)";
        return std::nullopt;
    }
    // Read and hashed in one pass; the checksum is judged first, so a damaged table is called
    // that, whatever its text has become.
    std::uint64_t hash = 0;
    auto table = parseLikelihoodTableText(checksum->text, &hash);
    if (!checksum->last || checksum->line != checksumLine(hash)) {
        if (why) *why = " does not match its checksum";
        return std::nullopt;
    }
    if (!table && why) *why = " is not a likelihood table";
    return table;
}

bool madeByThisProgram(const LikelihoodTable& table) {
    if (table.cells.empty() || table.cells.front().days.empty()) return false;
    const BonusDay& kept = table.cells.front().days.front();
    DaysPlan plan;
    plan.cells = {table.cells.front().cell};
    plan.games = std::min<long long>(2000, kept.games);
    plan.firstSecond = kTableFirstSecond;
    plan.player = table.size.player;
    const ObservedDay day = playObservedDays(plan).front().front();
    const auto prefix = [&](const std::vector<std::int32_t>& games) {
        return std::vector<std::int32_t>(games.begin(),
                                         std::upper_bound(games.begin(), games.end(), plan.games));
    };
    return day.bigGames == prefix(kept.bigGames) && day.regularGames == prefix(kept.regularGames);
}

std::string cachedTablePath(const TableSize& size) {
    std::string folder;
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
