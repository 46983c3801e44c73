// Choosing a screenshot's file name.
#include "window/screenshot_file.h"

#include <string>

namespace velmo {

// Names a screenshot by the second, then tries -2, -3 and so on until no such file exists. Nothing
// is created here, so a name stays free until the caller writes the file.
std::filesystem::path screenshotFile(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("velmorantix-") + stamp;
    std::filesystem::path file = folder / (base + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n) {
        file = folder / (base + "-" + std::to_string(n) + ".png");
    }
    return file;
}

}  // namespace velmo
