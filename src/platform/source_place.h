// Where in the source a fault was raised: the file and line of the call, taken as a default
// argument, so every compiler the game is built with (the browser's too) gives the same place.
#pragma once

#include <cstdint>

namespace velmo {

class SourcePlace {
public:
    // The place of the call that takes the default arguments.
    static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                         std::uint32_t line = __builtin_LINE()) noexcept {
        return SourcePlace(file, line);
    }

    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint32_t line() const noexcept { return line_; }

private:
    constexpr SourcePlace(const char* file, std::uint32_t line) : file_(file), line_(line) {}

    const char* file_;
    std::uint32_t line_;
};

}  // namespace velmo
