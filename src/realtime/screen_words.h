// What the screen says, as words for a reader that cannot see the picture: the medal counter,
// the paid counter and the message rows of the cabinet, or every row of a screen of text (the
// menu, the farewell).
#pragma once

#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace velmo {

struct ScreenWords {
    // The counters' values, -1 when the screen shows no cabinet.
    int medals = -1;
    int paid = -1;
    // The rows with text, in UTF-8, spaces run together; the drawn symbols left out.
    std::vector<std::string> rows;

    bool operator==(const ScreenWords&) const = default;
};

ScreenWords readScreenWords(const TextScreen& text);

// One line for each: the medals (empty without a cabinet), the paid count (likewise), then the
// rows.
std::string screenWordsLines(const ScreenWords& words);

}  // namespace velmo
