// The names of the window's screenshots in the data folder.
#pragma once

#include <ctime>
#include <filesystem>

namespace velmo {

// "velmorantix-YYYYMMDD-HHMMSS.png" for the local time `when`, with "-2", "-3"... added when a
// file (or a link, or anything else) of that name is already there. The picture is then written
// as a fresh file (OutputPlace::fresh), so nothing that takes the name meanwhile is replaced.
std::filesystem::path screenshotFile(const std::filesystem::path& folder, std::time_t when);

}  // namespace velmo
