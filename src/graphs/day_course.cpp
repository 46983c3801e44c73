// The few fields of a trace line a graph needs, read without a JSON library: the lines are flat
// objects of whole numbers and lists of them, written by our own trace writer.
#include "graphs/day_course.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace velmo::graphs {
namespace {

constexpr int kBet = 3;
// A bonus game pays exactly this, whatever else lay on the other lines.
constexpr long long kBigBonusPay = 365;
constexpr long long kRegularBonusPay = 90;

// The 16-bit numbers the game keeps: the payout balance and the bonus counts, which are never
// negative. The player's medals are the game's 16-bit count too, but a simulated machine
// counts its own, so they are bounded by what the pays and bets can have moved since the start.
constexpr long long kMost16 = 32767;
constexpr long long kLeast16 = -32768;

struct Bounds {
    const char* name;
    long long low, high;
};

// A game line's other numbers, each refused outside what a trace can hold.
constexpr Bounds kGameBounds[] = {
    {"pass", 1, std::numeric_limits<long long>::max()},
    {"balance", kLeast16, kMost16},
    {"big", 0, kMost16},
    {"regular", 0, kMost16},
    {"t_ms", 0, std::numeric_limits<long long>::max()},
};

std::string lineError(long long number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

// A field's value: absent, a whole number, or (error set) something else.
struct Number {
    bool present = false;
    long long value = 0;
    std::string error;
};

// The whole number after "name": in a flat object, ending at a comma, a bracket or the brace
// ("1e308" or "1.5" is no whole number, not the 1 it starts with).
Number field(const std::string& line, const std::string& name) {
    Number number;
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return number;
    number.present = true;
    const char* begin = line.data() + at + key.size();
    const char* end = line.data() + line.size();
    const auto result = std::from_chars(begin, end, number.value);
    const bool ends = result.ptr < end && (*result.ptr == ',' || *result.ptr == '}');
    if (result.ec == std::errc::result_out_of_range) {
        number.error = name + " is out of range";
    } else if (result.ec != std::errc{} || !ends) {
        number.error = name + " is not a whole number";
    }
    return number;
}

std::string outOfBounds(const std::string& name, long long value, long long low, long long high) {
    return name + " " + std::to_string(value) + " cannot be (" + std::to_string(low) + " to " +
           std::to_string(high) + ")";
}

// A number that must be there and within its bounds; the error otherwise.
std::string required(const std::string& line, const Bounds& b, long long& value) {
    const Number n = field(line, b.name);
    if (!n.error.empty()) return n.error;
    if (!n.present) return std::string(b.name) + " is missing";
    if (n.value < b.low || n.value > b.high) return outOfBounds(b.name, n.value, b.low, b.high);
    value = n.value;
    return "";
}

// The numbers of a game line that are not drawn but tell a broken trace.
[[nodiscard]] std::string checkOtherFields(const std::string& line, long long game) {
    for (const Bounds& b : kGameBounds) {
        const Number n = field(line, b.name);
        if (!n.error.empty()) return n.error;
        if (n.present && (n.value < b.low || n.value > b.high))
            return outOfBounds(b.name, n.value, b.low, b.high);
    }
    const Number medals = field(line, "medals");
    if (!medals.error.empty()) return medals.error;
    const long long most = kMost16 + kBigBonusPay * game;
    if (medals.present && (medals.value < -most || medals.value > most))
        return outOfBounds("medals", medals.value, -most, most);
    return "";
}

struct GameLine {
    long long game = 0, total = 0;
};

std::optional<GameLine> gameLine(const std::string& line) {
    const Number game = field(line, "game"), total = field(line, "total");
    if (!game.present || !total.present) return std::nullopt;
    return GameLine{game.value, total.value};
}

// The text after "name": in quotes, made only of the characters `allowed` accepts, at most
// `longest` of them; "" when the field is absent, nothing when it is malformed.
template <typename Allowed>
std::optional<std::string> word(const std::string& line, const std::string& name,
                                std::size_t longest, Allowed allowed) {
    const std::string key = "\"" + name + "\":\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return std::string();
    const std::size_t begin = at + key.size();
    const std::size_t end = line.find('"', begin);
    if (end == std::string::npos || end == begin || end - begin > longest) return std::nullopt;
    const std::string text = line.substr(begin, end - begin);
    if (!std::all_of(text.begin(), text.end(), allowed)) return std::nullopt;
    return text;
}

// The player and the switch-on time, which older traces do not have.
std::string readOrigin(const std::string& line, DayCourse& c) {
    const auto player = word(line, "player", 16, [](char ch) { return ch >= 'a' && ch <= 'z'; });
    if (!player) return "player is not a word of letters";
    const auto clock =
        word(line, "switched_on", 8, [](char ch) { return (ch >= '0' && ch <= '9') || ch == ':'; });
    if (!clock || (!clock->empty() && clock->size() != 8))
        return "switched_on is not a time hh:mm:ss";
    c.player = *player;
    c.switchedOn = *clock;
    return "";
}

// The first line's machine type and setting, or the error.
std::string readMachineLine(const std::string& line, DayCourse& c) {
    long long type = 0, setting = 0;
    if (!field(line, "machine_type").present || !field(line, "setting").present)
        return "not a trace's machine line (machine_type, setting)";
    if (std::string why = required(line, {"machine_type", 1, 3}, type); !why.empty()) return why;
    if (std::string why = required(line, {"setting", 1, 6}, setting); !why.empty()) return why;
    c.machineType = static_cast<int>(type);
    c.setting = static_cast<int>(setting);
    return readOrigin(line, c);
}

// A game line's error, or "" with the game added to the course.
[[nodiscard]] std::string addGameLine(const std::string& line, DayCourse& c) {
    const auto g = gameLine(line);
    if (!g) return "not a game line (game, total)";
    for (const char* name : {"game", "total"})
        if (const Number n = field(line, name); !n.error.empty()) return n.error;
    if (g->game != c.lastGame() + 1) return "game " + std::to_string(g->game) + " out of order";
    if (g->total < 0 || g->total > kBigBonusPay)
        return "a pay of " + std::to_string(g->total) + " medals cannot be";
    if (std::string why = checkOtherFields(line, g->game); !why.empty()) return why;
    const long long medals = c.medals.back() + g->total - kBet;
    c.games.push_back(g->game);
    c.medals.push_back(medals);
    if (g->total == kBigBonusPay || g->total == kRegularBonusPay)
        c.bonuses.push_back({g->game, medals, g->total == kBigBonusPay});
    return "";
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
    if (std::string why = readMachineLine(line, c); !why.empty()) {
        read.error = lineError(1, why);
        return read;
    }
    long long number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        if (std::string why = addGameLine(line, c); !why.empty()) {
            read.error = lineError(number, why);
            return read;
        }
    }
    return read;
}

}  // namespace velmo::graphs
