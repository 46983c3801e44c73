// Where the game keeps VELCOIN.DAT and VELMO1.DAT when no folder is given.
#pragma once

#include <filesystem>
#include <string>

namespace velmo {

// $XDG_DATA_HOME/velmorantix, or ~/.local/share/velmorantix when XDG_DATA_HOME is unset or empty.
std::filesystem::path defaultDataFolder();

// Creates the folder when missing; the error text when it cannot be used, else "".
std::string prepareDataFolder(const std::filesystem::path& folder);

}  // namespace velmo
