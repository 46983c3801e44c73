// Line input with the console's editing: printable characters echo at the cursor, Backspace
// takes the last one back, Enter ends the line.
#include "platform/line_input.h"

#include <cstdint>
#include <vector>

#include "platform/shift_jis.h"

namespace velmo {
namespace {

bool printable(std::string_view key) {
    if (key.empty()) return false;
    const auto first = static_cast<unsigned char>(key[0]);
    if (key.size() == 1) return first >= 0x20 && first != 0x7F;
    return key.size() == 2 && isShiftJisLead(first);
}

// The line's characters as the console reads them from the left: a Shift-JIS lead byte and the
// byte after it are one character. Kept byte by byte as the line grows, so that Backspace needs
// no scan of the line and costs the same however long it is.
void appendBytes(std::string& line, std::vector<std::uint8_t>& widths, std::string_view bytes) {
    for (char c : bytes) {
        const bool loneLead = !widths.empty() && widths.back() == 1 &&
                              isShiftJisLead(static_cast<unsigned char>(line.back()));
        if (loneLead)
            widths.back() = 2;
        else
            widths.push_back(1);
        line += c;
    }
}

void eraseLast(ScreenServices& screen, std::string& line, std::vector<std::uint8_t>& widths) {
    const std::size_t width = widths.back();
    widths.pop_back();
    line.resize(line.size() - width);
    const TextScreen& text = screen.text();
    const int column = text.cursorColumn() - static_cast<int>(width);
    if (column < 1) return;  // the echo wrapped to this row; the text itself is still right
    screen.locate(text.cursorRow(), column);
    screen.printText(std::string(width, ' '), PrintEnd::noEnd);
    screen.locate(text.cursorRow(), column);
}

}  // namespace

std::optional<std::string> inputLine(ScreenServices& screen, KeyboardBuffer& keys,
                                     std::string_view prompt) {
    screen.printText(std::string(prompt) + "? ", PrintEnd::noEnd);
    std::string line;
    std::vector<std::uint8_t> widths;  // of each character of `line`, in bytes
    for (;;) {
        const std::optional<std::string> key = keys.waitKey();
        if (!key) return std::nullopt;
        if (*key == kEnterKey) {
            screen.printText("", PrintEnd::lineEnd);
            return line;
        }
        if (*key == kBackspaceKey) {
            if (!line.empty()) eraseLast(screen, line, widths);
        } else if (printable(*key) && line.size() + key->size() <= kMaxLineInput) {
            appendBytes(line, widths, *key);
            screen.printText(*key, PrintEnd::noEnd);
        }
    }
}

}  // namespace velmo
