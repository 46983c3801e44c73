// The text of a screen row as the game wrote it, for tests that read what a message says.
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace velmo::testing {

// The row's cells' bytes (both bytes of a double-byte character once) up to the last non-space.
inline std::string rowText(const TextScreen& text, int row) {
    const std::string bytes = text.rowBytes(row);
    return bytes.substr(0, bytes.find_last_not_of(' ') + 1);
}

}  // namespace velmo::testing
