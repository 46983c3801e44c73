// The estimate command run as the program, with a folder of its own for its cache, its standard
// output ("out") and its standard error ("err").
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velmo {

// The exit status of `velmorantix estimate ARGUMENTS`, -1 when it did not exit.
inline int runEstimate(const std::filesystem::path& folder, const std::string& arguments) {
    const std::string command = "XDG_CACHE_HOME=" + (folder / "cache").string() + " " +
                                VELMO_BINARY + " estimate " + arguments + " >" +
                                (folder / "out").string() + " 2>" + (folder / "err").string();
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace velmo
