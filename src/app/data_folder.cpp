// The data folder.
#include "app/data_folder.h"

#include <cstdlib>

namespace velmo {

// Builds the default folder path from the environment and readies a given folder for use, handing
// failure back as text through std::error_code instead of throwing.
std::filesystem::path defaultDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) return std::filesystem::path(dataHome) / "velmorantix";
    const char* home = std::getenv("HOME");
    // With HOME unset or empty too, the path is relative: ./.local/share/velmorantix under the
    // current directory.
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "velmorantix";
}

std::string prepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create the data folder " + folder.string() + ": " + error.message();
    if (!std::filesystem::is_directory(folder, error)) {
        return "the data folder " + folder.string() + " is not a folder";
    }
    return "";
}

}  // namespace velmo
