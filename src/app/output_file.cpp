// Output files on their descriptors.
#include "app/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmo {

// The result is dropped here, so an owner who needs to know of a failed write calls close() first.
OutputFile::~OutputFile() {
    close();
}

int OutputFile::open(const std::string& path) {
    close();
    error_ = 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return errno;
    setp(buffer_, buffer_ + sizeof buffer_);
    return 0;
}

bool OutputFile::flushBuffer() {
    const char* at = pbase();
    // A write may take only part of the buffer, so the rest is tried again. After the first error
    // nothing more is written: later text is discarded.
    while (at < pptr() && error_ == 0) {
        const ssize_t written = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a full disk, otherwise the loop could turn for
        // ever.
        if (written <= 0) error_ = written < 0 ? errno : ENOSPC;
        if (written > 0) at += written;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

OutputFile::int_type OutputFile::overflow(int_type c) {
    if (fd_ < 0 || !flushBuffer()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    // Called with eof there is no character to store, and returning eof itself would read as
    // failure.
    return traits_type::not_eof(c);
}

int OutputFile::sync() {
    return fd_ >= 0 && flushBuffer() ? 0 : -1;
}

int OutputFile::close() {
    if (fd_ < 0) return error_;
    flushBuffer();
    // Closing can itself report a failed write, but an earlier error is kept as the reason.
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    setp(nullptr, nullptr);
    return error_;
}

std::string checkWritten(std::ostream& out, const std::string& what) {
    // Cleared so that an old errno is not given as the reason.
    errno = 0;
    out.flush();
    if (out) return "";
    const int error = errno;
    return "cannot write " + what + (error ? std::string(": ") + std::strerror(error) : "");
}

}  // namespace velmo
