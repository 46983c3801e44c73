// Days as counts: the fields split at commas, the number columns found by their header's names.
#include "commands/estimate_days.h"

#include <array>

#include "platform/shown_text.h"
#include "session/option_table.h"

namespace velmo {
namespace {

// Turns observed days into analysis::Observation records, from one "games,big,regular" text or
// from a CSV stream with a header row. Both paths split at commas, pass each number through the
// same bounded count and build the record in one place. The CSV reader first maps the three names
// to column positions, then checks and reads row after row, and stops at the first bad one.
constexpr long long kMostCount = 1'000'000'000LL;

// Quotes have no meaning here, and empty fields are kept: "8,,3" gives three fields, a trailing
// comma adds an empty last one, and an empty text gives one empty field.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = line.find(',', from);
        out.push_back(line.substr(from, comma == std::string::npos ? comma : comma - from));
        if (comma == std::string::npos) return out;
        from = comma + 1;
    }
}

// A count of a day, as the command line's count options take it.
std::optional<long long> count(const std::string& text) {
    return wholeNumber(text, 0, kMostCount);
}

analysis::Observation observed(const std::array<long long, 3>& values) {
    analysis::Observation o;
    o.games = values[0];
    // The casts to int lose nothing, as kMostCount, the upper bound given in count, is below the
    // largest 32-bit int.
    o.big = static_cast<int>(values[1]);
    o.regular = static_cast<int>(values[2]);
    return o;
}

}  // namespace

std::optional<analysis::Observation> dayCounts(const std::string& text) {
    const std::vector<std::string> parts = fields(text);
    if (parts.size() != 3) return std::nullopt;
    std::array<long long, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = count(parts[i]);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    return observed(values);
}

DaysRead readDaysCsv(std::istream& in) {
    DaysRead read;
    std::string line;
    if (!std::getline(in, line)) {
        read.error =
            " is empty: a header row naming the columns games, big and regular comes first";
        return read;
    }
    // A file with CRLF line ends would otherwise have "regular\r" as its last column name, which
    // matches nothing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> header = fields(line);
    const char* const names[] = {"games", "big", "regular"};
    std::array<std::size_t, 3> column{};
    for (std::size_t n = 0; n < 3; ++n) {
        // The header's size stands for "not found". The search runs on after a match, so of two
        // columns with one name the last is read.
        column[n] = header.size();
        for (std::size_t c = 0; c < header.size(); ++c)
            if (header[c] == names[n]) column[n] = c;
        if (column[n] == header.size()) {
            read.error = std::string(": its header row has no column named ") + names[n];
            return read;
        }
    }
    for (long long number = 2; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::vector<std::string> row = fields(line);
        const std::string at = ": line " + std::to_string(number);
        // Checked before row is indexed by column, whose positions were taken from the header.
        if (row.size() != header.size()) {
            read.error = at + " has " + std::to_string(row.size()) + " fields, the header " +
                         std::to_string(header.size());
            return read;
        }
        std::array<long long, 3> values{};
        for (std::size_t n = 0; n < 3; ++n) {
            const auto value = count(row[column[n]]);
            if (!value) {
                read.error = at + ": " + names[n] + " is not a count, 0 or more: '" +
                             shownText(row[column[n]]) + "'";
                // The days before the bad row stay in read.days, so a caller has to look at error
                // first.
                return read;
            }
            values[n] = *value;
        }
        read.days.push_back(observed(values));
    }
    if (read.days.empty()) read.error = " has no days below its header row";
    return read;
}

}  // namespace velmo
