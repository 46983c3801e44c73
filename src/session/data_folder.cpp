// The data folder.
#include "session/data_folder.h"

#include <cstdlib>

#include "platform/shown_text.h"

namespace velmo {
namespace {

// Unset, empty and relative values all give an empty path, so callers need one test only.
std::filesystem::path absoluteFrom(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::filesystem::path defaultDataFolder(std::string& problem) {
    // Cleared first, because the caller takes any text left in it as a failure.
    problem.clear();
    if (auto dataHome = absoluteFrom("XDG_DATA_HOME"); !dataHome.empty())
        return dataHome / "velmorantix";
    if (auto home = absoluteFrom("HOME"); !home.empty())
        return home / ".local" / "share" / "velmorantix";
    problem =
        "HOME is not set to an absolute folder and XDG_DATA_HOME neither, so there is no data "
        "folder; name one with --data-dir DIR";
    return {};
}

std::string prepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // Creates missing parents too. Its result is not used: it is false for a folder that already
    // exists, which is no failure, so only the error code counts.
    std::filesystem::create_directories(folder, error);
    if (error)
        return "cannot create the data folder " + shownText(folder.string()) + ": " +
               error.message();
    // A failed query also gives false and ends in this message.
    if (!std::filesystem::is_directory(folder, error)) {
        return "the data folder " + shownText(folder.string()) + " is not a folder";
    }
    return "";
}

}  // namespace velmo
