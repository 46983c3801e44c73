// Reading the counters back from their digit glyphs, and the rows' text from their cells.
#include "realtime/screen_words.h"

#include <cstdint>

#include "core/digit_glyphs.h"
#include "platform/shift_jis.h"

namespace velmo {
namespace {

// Where the cabinet draws its counters, digit by digit, each digit a full-width glyph of its
// own: the medal counter's five from column 52 of row 20, the paid counter's three from column
// 68 of row 15. A digit left blank is a leading zero.
struct Counter {
    int row;
    int column;
    int digits;
    std::uint16_t zero;
};
constexpr Counter kMedalCounter{20, 52, 5, kMedalDigitZero};
constexpr Counter kPaidCounter{15, 68, 3, kPaidDigitZero};
// The cabinet's message rows.
constexpr int kMessageRows = 2;

// The counter's value, or -1 when its cells hold something else.
int readCounter(const TextScreen& text, const Counter& counter) {
    int value = 0;
    bool any = false;
    for (int place = 0; place < counter.digits; ++place) {
        const TextCell& cell = text.cell(counter.row, counter.column + 2 * place);
        if (cell.part == TextCell::Part::half && cell.byte1 == ' ' && !any) continue;
        const int digit = cell.shiftJis() - counter.zero;
        if (cell.part != TextCell::Part::fullLeft || digit < 0 || digit > 9) return -1;
        value = value * 10 + digit;
        any = true;
    }
    return any ? value : -1;
}

// The row's characters as UTF-8; a glyph of the game's own (U+FFFD) and a full-width space
// are spaces, and spaces are run together.
std::string rowText(const TextScreen& text, int row) {
    std::string utf8 = utf8FromShiftJis(text.rowBytes(row));
    for (const std::string_view blank : {"\xEF\xBF\xBD", "\xE3\x80\x80"}) {
        for (std::size_t at = utf8.find(blank); at != std::string::npos; at = utf8.find(blank)) {
            utf8.replace(at, blank.size(), " ");
        }
    }
    std::string out;
    for (const char c : utf8) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

ScreenWords readScreenWords(const TextScreen& text) {
    ScreenWords words;
    words.medals = readCounter(text, kMedalCounter);
    const bool cabinet = words.medals >= 0;
    if (cabinet) words.paid = readCounter(text, kPaidCounter);
    const int rows = cabinet ? kMessageRows : TextScreen::kRows;
    for (int row = 1; row <= rows; ++row) {
        std::string line = rowText(text, row);
        if (!line.empty()) words.rows.push_back(std::move(line));
    }
    return words;
}

std::string screenWordsLines(const ScreenWords& words) {
    const auto number = [](int value) { return value < 0 ? std::string() : std::to_string(value); };
    std::string out = number(words.medals) + "\n" + number(words.paid);
    for (const std::string& row : words.rows) out += "\n" + row;
    return out;
}

}  // namespace velmo
