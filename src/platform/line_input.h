// Line input on the console: the prompt, "? ", and a line typed with echo and Backspace.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen_services.h"

namespace velmo {

// The console's line holds 255 bytes; characters typed beyond are not taken (nor echoed).
inline constexpr std::size_t kMaxLineInput = 255;

// The typed line once Enter is pressed, the cursor then at column 1 of the next row; nothing
// when the keyboard says no more keys will come.
std::optional<std::string> inputLine(ScreenServices& screen, KeyboardBuffer& keys,
                                     std::string_view prompt);

}  // namespace velmo
