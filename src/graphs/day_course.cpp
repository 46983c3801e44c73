// The few fields of a trace line a graph needs, read without a JSON library: the lines are flat
// objects of whole numbers and lists of them, written by our own trace writer.
#include "graphs/day_course.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace velmo::graphs {
namespace {

constexpr int kBet = 3;
// A bonus game pays exactly this, whatever else lay on the other lines.
constexpr long long kBigBonusPay = 365;
constexpr long long kRegularBonusPay = 90;

// The whole number after "name": in a flat object, or none.
std::optional<long long> field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return std::nullopt;
    const char* begin = line.data() + at + key.size();
    const char* end = line.data() + line.size();
    long long value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc{}) return std::nullopt;
    return value;
}

std::string lineError(long long number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

struct GameLine {
    long long game, total;
};

std::optional<GameLine> gameLine(const std::string& line) {
    const auto game = field(line, "game"), total = field(line, "total");
    if (!game || !total) return std::nullopt;
    return GameLine{*game, *total};
}

}  // namespace

long long DayCourse::medalsAt(long long game) const {
    const auto after = std::upper_bound(games.begin(), games.end(), game);
    if (after == games.begin()) return 0;
    return medals[static_cast<std::size_t>(after - games.begin() - 1)];
}

ReadCourse readDayCourse(std::istream& in) {
    ReadCourse read;
    DayCourse& c = read.course;
    std::string line;
    if (!std::getline(in, line)) {
        read.error = "the trace is empty";
        return read;
    }
    const auto type = field(line, "machine_type"), setting = field(line, "setting");
    if (!type || !setting) {
        read.error = lineError(1, "not a trace's machine line (machine_type, setting)");
        return read;
    }
    c.machineType = static_cast<int>(*type);
    c.setting = static_cast<int>(*setting);
    long long number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        const auto g = gameLine(line);
        if (!g) {
            read.error = lineError(number, "not a game line (game, total)");
            return read;
        }
        if (g->game != c.lastGame() + 1) {
            read.error = lineError(number, "game " + std::to_string(g->game) + " out of order");
            return read;
        }
        if (g->total < 0 || g->total > kBigBonusPay) {
            read.error =
                lineError(number, "a pay of " + std::to_string(g->total) + " medals cannot be");
            return read;
        }
        const long long medals = c.medals.back() + g->total - kBet;
        c.games.push_back(g->game);
        c.medals.push_back(medals);
        if (g->total == kBigBonusPay || g->total == kRegularBonusPay)
            c.bonuses.push_back({g->game, medals, g->total == kBigBonusPay});
    }
    return read;
}

}  // namespace velmo::graphs
