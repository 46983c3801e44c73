// The fault report: what the player sees when a platform failure ends the program.
#pragma once

#include <ostream>
#include <string_view>

#include "platform/fault.h"
#include "platform/screen_services.h"

namespace velmo {

// The module name the report shows, eight characters.
inline constexpr const char* kModuleName = "VELMO1  ";

// At the cursor: a line end, the message, a line end, "module=VELMO1   at address XXXX:XXXX" and
// a line end; the same lines go to `err` as UTF-8, and for a file fault one English line more,
// "velmorantix: cannot save /path/VELCOIN.DAT: Permission denied".
void showFaultReport(ScreenServices* screen, const Fault& fault, std::ostream& err);

// The same with the message in other words (UTF-8, for the game's English), padded on the
// screen with spaces to the cells of the game's own.
void showFaultReport(ScreenServices* screen, const Fault& fault, std::ostream& err,
                     std::string_view message);

}  // namespace velmo
