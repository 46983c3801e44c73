// The bounded reader: an stream buffer over a descriptor that counts lines and bytes as they
// come, and ends the stream where a bound is passed, so nothing past it is ever held.
#include "platform/bounded_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <streambuf>

namespace velmo {

class BoundedInput::Buffer : public std::streambuf {
public:
    Buffer(int fd, InputBounds bounds) : fd_(fd), bounds_(bounds) {}
    ~Buffer() override {
        if (fd_ >= 0) ::close(fd_);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    const std::string& failure() const { return failure_; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (fd_ < 0 || !failure_.empty()) return traits_type::eof();
        const ssize_t got = readSome();
        if (got <= 0) return traits_type::eof();
        const std::size_t kept = withinBounds(static_cast<std::size_t>(got));
        if (kept == 0) return traits_type::eof();
        setg(bytes_.data(), bytes_.data(), bytes_.data() + kept);
        return traits_type::to_int_type(bytes_[0]);
    }

private:
    ssize_t readSome() {
        for (;;) {
            const ssize_t got = ::read(fd_, bytes_.data(), bytes_.size());
            if (got >= 0) return got;
            if (errno == EINTR) continue;
            failure_ = "line " + std::to_string(line_) + ": " + std::strerror(errno);
            return -1;
        }
    }

    // How many of the `got` bytes just read lie within the bounds; the failure is set at the
    // first byte past one.
    std::size_t withinBounds(std::size_t got) {
        if (bounds_.fileBytes > 0 && total_ + got > bounds_.fileBytes) {
            got = static_cast<std::size_t>(bounds_.fileBytes - total_);
            failure_ = "it is longer than " + std::to_string(bounds_.fileBytes) + " bytes";
        }
        // Line ends found with memchr: the lines are long, and their bytes need no look.
        for (std::size_t i = 0; i < got;) {
            const void* found = std::memchr(bytes_.data() + i, '\n', got - i);
            const std::size_t end =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes_.data())
                      : got;
            if (lineLength_ + (end - i) > bounds_.lineBytes) {
                const std::size_t kept = i + (bounds_.lineBytes - lineLength_);
                failure_ = "line " + std::to_string(line_) + " is longer than " +
                           std::to_string(bounds_.lineBytes) + " bytes";
                got = kept;
                break;
            }
            if (!found) {
                lineLength_ += end - i;
                break;
            }
            ++line_;
            lineLength_ = 0;
            i = end + 1;
        }
        total_ += got;
        return got;
    }

    int fd_;
    InputBounds bounds_;
    std::array<char, 16 * 1024> bytes_{};
    std::uint64_t total_ = 0;
    long long line_ = 1;
    std::size_t lineLength_ = 0;
    std::string failure_;
};

std::string notRegularReason(unsigned int mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    return "it is not a regular file";
}

namespace {

// Opens `path` to read if it is a regular file within the size bound; -1 and `error` else.
// The kind is looked at before opening, so a device is never opened, and again after, in case
// the file was replaced in between. O_NONBLOCK: opening a FIFO never waits for a writer.
int openRegular(const std::string& path, InputBounds bounds, std::string& error, bool& missing) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        missing = errno == ENOENT;
        error = std::strerror(errno);
        return -1;
    }
    error = notRegularReason(status.st_mode);
    if (!error.empty()) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
    } else {
        error = notRegularReason(status.st_mode);
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (error.empty() && bounds.fileBytes > 0 && size > bounds.fileBytes) {
        error = "it is " + std::to_string(size) + " bytes, more than " +
                std::to_string(bounds.fileBytes);
    }
    if (error.empty()) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

BoundedInput::BoundedInput(const std::string& path, InputBounds bounds) : stream_(nullptr) {
    const int fd = openRegular(path, bounds, openError_, missing_);
    buffer_ = std::make_unique<Buffer>(fd, bounds);
    stream_.rdbuf(buffer_.get());
}

BoundedInput::~BoundedInput() = default;

const std::string& BoundedInput::failure() const {
    return buffer_->failure();
}

}  // namespace velmo
