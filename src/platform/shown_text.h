// Bytes from outside (a script's line, a path, a setting's value) made safe to print in a
// message: control characters written as escapes, so a stray ESC cannot drive the terminal, and
// a very long value cut, so one line of a file cannot fill the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmo {

// The longest value a message shows whole.
inline constexpr std::size_t kShownCharacters = 200;

// `bytes` as a message shows them: \n, \r, \t and \\xNN for the other control bytes (C0, DEL,
// C1) and for bytes that are not UTF-8; valid UTF-8 kept as it is. Past `most` characters the
// rest is cut and "... (N bytes)" tells the whole length.
std::string shownText(std::string_view bytes, std::size_t most = kShownCharacters);

}  // namespace velmo
