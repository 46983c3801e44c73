// A text file from outside (settings, a trace, a part of a run, a cached table) read as a
// stream within bounds: a regular file only, opened without waiting (a FIFO or a device is
// refused, never read), each line at most so long and the whole at most so large. Reading stops
// at the first bound passed, and failure() then says which, with the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace velmo {

struct InputBounds {
    std::size_t lineBytes = 4096;  // a line's bytes, its line end not counted
    std::uint64_t fileBytes = 0;   // the whole file's; 0 for any size
};

class BoundedInput {
public:
    BoundedInput(const std::string& path, InputBounds bounds);
    ~BoundedInput();
    BoundedInput(const BoundedInput&) = delete;
    BoundedInput& operator=(const BoundedInput&) = delete;

    // "" when the file is open; else why it cannot be read: "it is a folder", "it is a FIFO,
    // not a regular file", "it is 80000000 bytes, more than 65536", or the system's reason.
    const std::string& openError() const { return openError_; }
    // The file is not there (nor a link to it): not an error for a file that is optional.
    bool missing() const { return missing_; }

    // The file's bytes up to the first bound passed; at end of file when it could not be opened.
    std::istream& stream() { return stream_; }

    // "" while every byte read was within the bounds and read well; else why the stream ended
    // early: "line 3 is longer than 4096 bytes", "it is longer than 65536 bytes", or
    // "line 3: Input/output error".
    const std::string& failure() const;

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer_;
    std::istream stream_;
    std::string openError_;
    bool missing_ = false;
};

// The reason a file of this kind is no file to read: "" for a regular file.
[[nodiscard]] std::string notRegularReason(unsigned int mode);

}  // namespace velmo
