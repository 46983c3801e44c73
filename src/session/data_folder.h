// Where the game keeps VELCOIN.DAT and VELMO1.DAT when no folder is given.
#pragma once

#include <filesystem>
#include <string>

namespace velmo {

// $XDG_DATA_HOME/velmorantix, or ~/.local/share/velmorantix when XDG_DATA_HOME is unset, empty or
// relative (the XDG rules ignore a relative one). Empty, with `problem` set, when neither gives
// an absolute folder: HOME unset or relative, where the game would otherwise save under the
// current folder.
std::filesystem::path defaultDataFolder(std::string& problem);

// Creates the folder when missing; the error text when it cannot be used, else "".
[[nodiscard]] std::string prepareDataFolder(const std::filesystem::path& folder);

}  // namespace velmo
