// Finding the window program and handing the game over to it.
#include "program/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace velmo {
namespace {

// Starts the window program from a place worked out from the running executable's own path. The
// path read from /proc/self/exe gives an ordered list of candidates, and the first that exists is
// executed in this process. Each way of failing prints its own message and gives status 2.
constexpr const char* kWindowProgram = "velmorantix-window";

// The running program's own file, whatever its argv[0] says (a link, a relative path, PATH).
std::string runningProgram() {
    std::error_code failure;
    // With the error_code overload a failed read does not throw; it becomes the empty string that
    // startWindowProgram tests for.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? std::string() : self.string();
}

}  // namespace

std::vector<std::string> windowProgramPlaces(const std::string& programPath,
                                             const std::string& installed) {
    const std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
    std::vector<std::string> places{(folder / kWindowProgram).string()};
    if (!installed.empty()) {
        // For /usr/bin/velmorantix and "../libexec" this gives /usr/libexec/velmorantix-window.
        // The ".." is resolved in the text alone, without looking at the disk.
        places.push_back((folder / installed / kWindowProgram).lexically_normal().string());
    }
    return places;
}

int startWindowProgram(char** argv, std::ostream& err) {
    const std::string self = runningProgram();
    if (self.empty()) {
        err << "velmorantix: cannot find the window program: /proc/self/exe does not say where "
               "this program is\n";
        return 2;
    }
    const std::vector<std::string> places = windowProgramPlaces(self, VELMO_WINDOW_FROM_PROGRAM);
    for (const std::string& place : places) {
        // This tests existence, not permission to run: a file that exists but cannot be executed
        // ends the search with an error instead of falling through to the next place.
        if (::access(place.c_str(), F_OK) != 0) continue;
        // argv starts after the program's name, so the place found becomes the new argv[0]; execv
        // needs the closing null pointer.
        std::vector<char*> words{const_cast<char*>(place.c_str())};
        for (char** word = argv; *word != nullptr; ++word) words.push_back(*word);
        words.push_back(nullptr);
        ::execv(place.c_str(), words.data());
        err << "velmorantix: cannot start the window program " << place << ": "
            << std::strerror(errno) << "\n";
        return 2;
    }
    err << "velmorantix: the window program is missing: looked for " << places.front();
    for (std::size_t i = 1; i < places.size(); ++i) err << " and " << places[i];
    err << "; reinstall the game, or play with --headless\n";
    return 2;
}

}  // namespace velmo
