// Line input with the console's editing: printable characters echo at the cursor, Backspace
// takes the last one back, Enter ends the line.
#include "platform/line_input.h"

#include "platform/shift_jis.h"

namespace velmo {
namespace {

bool printable(std::string_view key) {
    if (key.empty()) return false;
    const auto first = static_cast<unsigned char>(key[0]);
    if (key.size() == 1) return first >= 0x20 && first != 0x7F;
    return key.size() == 2 && isShiftJisLead(first);
}

// The width in cells of the last character of a Shift-JIS line.
std::size_t lastCharacterBytes(const std::string& line) {
    std::size_t at = 0, last = 0;
    while (at < line.size()) {
        last = at;
        at += isShiftJisLead(static_cast<unsigned char>(line[at])) && at + 1 < line.size() ? 2 : 1;
    }
    return line.size() - last;
}

void eraseLast(ScreenServices& screen, std::string& line) {
    const std::size_t width = lastCharacterBytes(line);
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
    for (;;) {
        const std::optional<std::string> key = keys.waitKey();
        if (!key) return std::nullopt;
        if (*key == kEnterKey) {
            screen.printText("", PrintEnd::lineEnd);
            return line;
        }
        if (*key == kBackspaceKey) {
            if (!line.empty()) eraseLast(screen, line);
        } else if (printable(*key)) {
            line += *key;
            screen.printText(*key, PrintEnd::noEnd);
        }
    }
}

}  // namespace velmo
