// Making the table from simulated days, and its text form.
#include "analysis/likelihood_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace velmo::analysis {
namespace {

constexpr const char* kHeader = "velmorantix likelihoods 2";
// The last line: a 64-bit FNV-1a of every byte above it, so that a count changed or a digit
// flipped on the disk reads as a damaged table, not as other days.
constexpr const char* kChecksumWord = "checksum";

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ULL) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string checksumLine(std::string_view text) {
    char line[40];
    std::snprintf(line, sizeof line, "%s %016llx", kChecksumWord,
                  static_cast<unsigned long long>(fnv1a(text)));
    return line;
}

// The text above the checksum line when it matches; nullopt, with the reason, else.
std::optional<std::string> checkedText(std::istream& in, std::string* why) {
    std::string text, line;
    const std::string prefix = std::string(kChecksumWord) + " ";
    while (std::getline(in, line)) {
        if (line.starts_with(prefix)) {
            std::string rest;
            const bool alone = !std::getline(in, rest);
            if (alone && line == checksumLine(text)) return text;
            if (why) *why = " does not match its checksum";
            return std::nullopt;
        }
        text += line;
        text += '\n';
    }
    if (why) *why = " has no checksum (cut short, or made by an older program)";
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

void writeGames(std::ostream& out, const char* name, const std::vector<std::int32_t>& games) {
    out << name << " " << games.size();
    for (std::int32_t g : games) out << " " << g;
    out << "\n";
}

bool readGames(std::istream& in, const char* name, std::vector<std::int32_t>& games,
               long long dayGames) {
    std::string word;
    std::size_t count = 0;
    if (!(in >> word >> count) || word != name || count > static_cast<std::size_t>(dayGames))
        return false;
    games.resize(count);
    std::int32_t last = 0;
    for (std::int32_t& g : games) {
        if (!(in >> g) || g <= last || g > dayGames) return false;
        last = g;
    }
    return true;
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

namespace {

void writeTableText(std::ostream& out, const LikelihoodTable& table) {
    out.precision(17);
    out << kHeader << "\nplayer " << sim::playerName(table.size.player) << " machines "
        << table.size.machines << " games " << table.size.games << "\n";
    for (const CellDays& cell : table.cells) {
        out << "cell " << cell.cell.machineType << " " << cell.cell.setting << " " << cell.bet
            << " " << cell.paid << "\n";
        for (const CountMoments& m : cell.moments) {
            out << "moments " << (m.measured ? 1 : 0);
            for (double x : m.mean) out << " " << x;
            for (const auto& row : m.covariance)
                for (double x : row) out << " " << x;
            out << "\n";
        }
        for (const BonusDay& day : cell.days) {
            out << "day " << day.games << "\n";
            writeGames(out, "big", day.bigGames);
            writeGames(out, "regular", day.regularGames);
        }
    }
    out << "end\n";
}

std::optional<LikelihoodTable> readTableText(std::istream& in) {
    LikelihoodTable table;
    std::string line, word, player;
    if (!std::getline(in, line) || line != kHeader) return std::nullopt;
    if (!(in >> word >> player >> word >> table.size.machines >> word >> table.size.games))
        return std::nullopt;
    const auto named = sim::playerNamed(player);
    // The sizes make-table accepts, so a damaged file cannot ask for any amount of memory.
    if (!named || table.size.machines < 2 || table.size.machines > 1000 ||
        table.size.games < 1000 || table.size.games > 200000)
        return std::nullopt;
    table.size.player = *named;
    for (int c = 0; c < 18; ++c) {
        CellDays cell;
        if (!(in >> word >> cell.cell.machineType >> cell.cell.setting >> cell.bet >> cell.paid) ||
            word != "cell" || cell.cell.machineType != c / 6 + 1 || cell.cell.setting != c % 6 + 1)
            return std::nullopt;
        for (CountMoments& m : cell.moments) {
            int measured = 0;
            if (!(in >> word >> measured) || word != "moments") return std::nullopt;
            m.measured = measured == 1;
            for (double& x : m.mean) in >> x;
            for (auto& row : m.covariance)
                for (double& x : row) in >> x;
        }
        for (int m = 0; m < table.size.machines; ++m) {
            BonusDay day;
            if (!(in >> word >> day.games) || word != "day" || day.games < 1 ||
                day.games > table.size.games)
                return std::nullopt;
            if (!readGames(in, "big", day.bigGames, day.games) ||
                !readGames(in, "regular", day.regularGames, day.games))
                return std::nullopt;
            cell.days.push_back(std::move(day));
        }
        table.cells.push_back(std::move(cell));
    }
    if (!(in >> word) || word != "end" || in >> word) return std::nullopt;
    return table;
}

}  // namespace

void writeLikelihoodTable(std::ostream& out, const LikelihoodTable& table) {
    std::ostringstream text;
    writeTableText(text, table);
    out << text.str() << checksumLine(text.str()) << "\n";
}

std::optional<LikelihoodTable> readLikelihoodTable(std::istream& in, std::string* why) {
    const auto text = checkedText(in, why);
    if (!text) return std::nullopt;
    std::istringstream checked(*text);
    auto table = readTableText(checked);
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
