// The outside files a reader must refuse at once, made in a test's folder, and the program run
// with a guard against a reader that waits for ever: a FIFO nobody writes, a link to /dev/zero,
// a folder, a huge sparse file and a file with one line too long.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "support/program_run.h"

namespace velmo::testing {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

inline void makeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}
inline void makeZeroLink(const std::filesystem::path& path) {
    std::filesystem::create_symlink("/dev/zero", path);
}
inline void makeFolder(const std::filesystem::path& path) {
    std::filesystem::create_directory(path);
}
// A sparse file of `bytes` zero bytes: no disk used, and no line end in it.
inline void makeSparse(const std::filesystem::path& path, off_t bytes) {
    std::ofstream{path};
    ASSERT_EQ(::truncate(path.c_str(), bytes), 0);
}
inline void makeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the program to its end, killed after a minute (far past any reader's refusal, which
// ends at once) so that a reader waiting for ever fails the test instead of hanging it. Unless
// under a sanitizer, its address space is held to 2 GiB, so a reader that holds everything
// fails fast too.
inline ProgramOutcome runGuarded(LaunchOptions options) {
    if (!kUnderSanitizer && !options.memoryLimit) options.memoryLimit = rlim_t{2} << 30;
    RunningProgram program(options);
    const pid_t pid = program.pid();
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::minutes(1), [&] { return done; }) && pid > 0)
            ::kill(pid, SIGKILL);
    });
    ProgramOutcome outcome = program.wait();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_one();
    guard.join();
    return outcome;
}

}  // namespace velmo::testing
