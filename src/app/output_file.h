// An output file written through its descriptor, which remembers the first failed write, so
// that a trace cut short by a full disk is a failure with its reason, not a quiet exit 0.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace velmo {

class OutputFile final : public std::streambuf {
public:
    OutputFile() = default;
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties the file; 0 or the errno of the failure.
    int open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // Writes what is buffered and closes; 0, or the errno of the first write that failed.
    int close();

    std::ostream& stream() { return stream_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool flushBuffer();

    int fd_ = -1;
    int error_ = 0;
    char buffer_[8192];
    std::ostream stream_{this};
};

// For an output stream of the program's own, such as standard output: flushes it and gives the
// message naming `what` when anything written to it was lost, else "".
std::string checkWritten(std::ostream& out, const std::string& what);

}  // namespace velmo
