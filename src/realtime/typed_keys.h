// The game's keys of typed text, as the window and the page both read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// The keys of typed text (UTF-8): a character each, ASCII as it is and the rest in Shift-JIS;
// characters with no Shift-JIS form and control characters are dropped.
std::vector<std::string> typedKeys(std::string_view utf8);

}  // namespace velmo
