// Screenshot names: the local time, and a number added rather than a picture replaced.
#include "window/screenshot_file.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

namespace velmo {
namespace {

// Fixes one local time and asks for a screenshot name three times. Each name returned is created
// as a file before the next call, so the following name has to move on to -2 and then -3.
TEST(ScreenshotFile, NamesByTimeAndNeverReplaces) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("velmo-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::tm noon{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give December 2026.
    noon.tm_year = 126;
    noon.tm_mon = 11;
    noon.tm_mday = 20;
    noon.tm_hour = 12;
    // -1 leaves daylight saving to mktime, so noon stays 12:00:00 local time.
    noon.tm_isdst = -1;
    const std::time_t when = std::mktime(&noon);
    const auto first = screenshotFile(folder, when);
    EXPECT_EQ(first.filename(), "velmorantix-20261220-120000.png");
    std::ofstream(first) << "x";
    EXPECT_EQ(screenshotFile(folder, when).filename(), "velmorantix-20261220-120000-2.png");
    std::ofstream(folder / "velmorantix-20261220-120000-2.png") << "x";
    EXPECT_EQ(screenshotFile(folder, when).filename(), "velmorantix-20261220-120000-3.png");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmo
