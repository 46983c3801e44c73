// The small wins named by the symbols on the line, as a player calls them: three bells, a pair of
// cherries. The symbols by number: 3 bell, 4 plum, 5 watermelon, 6 orange, 7 cherries.
#pragma once

#include "sim/machine_stats.h"

namespace velmo::sim {

// "bell ×3" ... "cherry": for the terminal's tables.
inline const char* smallWinSymbols(int kind) {
    static const char* const names[kSmallWinKinds] = {"bell ×3",   "plum ×3",   "melon ×3",
                                                      "orange ×3", "cherry ×2", "cherry"};
    return names[kind];
}

// "bell_x3" ... "cherry": plain ASCII, for the heads of spreadsheet columns.
inline const char* smallWinKey(int kind) {
    static const char* const keys[kSmallWinKinds] = {"bell_x3",   "plum_x3",   "watermelon_x3",
                                                     "orange_x3", "cherry_x2", "cherry"};
    return keys[kind];
}

}  // namespace velmo::sim
