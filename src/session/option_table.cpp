// The help's and the man page's layout of rows and paragraphs, the split of --name=value and
// the check of a number option's value.
#include "session/option_table.h"

#include <charconv>
#include <sstream>

#include "platform/shown_text.h"

namespace velmo {
namespace {

// Every line fits an 80-column terminal.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kTermWidth = 25;

// Words of `text` filled into lines of at most `width` characters.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Each row as a tagged paragraph, its term in bold.
void manEntries(std::ostream& out, const std::vector<HelpRow>& rows) {
    for (const HelpRow& row : rows)
        out << ".TP\n.B " << troff(row.term) << '\n' << troff(row.text) << '\n';
}

}  // namespace

std::optional<std::string> splitInlineValue(std::string& argument) {
    const auto equals = argument.find('=');
    if (!argument.starts_with("--") || equals == std::string::npos) return std::nullopt;
    std::string value = argument.substr(equals + 1);
    argument.resize(equals);
    return value;
}

std::optional<long long> wholeNumber(const std::string& text, long long low, long long high) {
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string badValue(const std::string& option, const std::string& wanted,
                     const std::string& value) {
    return option + " wants " + wanted + ", not '" + shownText(value) + "'";
}

void helpParagraph(std::ostream& out, const std::string& text) {
    for (const std::string& line : wrap(text, kHelpWidth)) out << line << '\n';
}

void helpRows(std::ostream& out, const char* title, const std::vector<HelpRow>& rows) {
    out << '\n' << title << ":\n";
    for (const HelpRow& row : rows) {
        std::string lead = "  " + row.term;
        // A term too long for its column has its text on the next line, indented as the rest.
        lead += lead.size() + 1 < kTermWidth ? std::string(kTermWidth - lead.size(), ' ')
                                             : "\n" + std::string(kTermWidth, ' ');
        const auto lines = wrap(row.text, kHelpWidth - kTermWidth);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out << (i == 0 ? lead : std::string(kTermWidth, ' ')) << lines[i] << '\n';
        }
        if (lead.find('\n') != std::string::npos && lines.empty()) out << '\n';
    }
}

std::string troff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

void manRows(std::ostream& out, const char* section, const std::vector<HelpRow>& rows) {
    out << ".SH " << section << '\n';
    manEntries(out, rows);
}

void manSubsectionRows(std::ostream& out, const char* subsection,
                       const std::vector<HelpRow>& rows) {
    out << ".SS " << subsection << '\n';
    manEntries(out, rows);
}

}  // namespace velmo
