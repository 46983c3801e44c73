// Choosing a screenshot's file name.
#include "window/screenshot_file.h"

#include <string>

namespace velmo {

std::filesystem::path screenshotFile(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("velmorantix-") + stamp;
    std::filesystem::path file = folder / (base + ".png");
    // Anything of that name, a dangling link too, is passed over: a screenshot never replaces.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file)); ++n) {
        file = folder / (base + "-" + std::to_string(n) + ".png");
    }
    return file;
}

}  // namespace velmo
