// The system calls of the file services on Linux: the kernel's random bytes and fallocate.
#include <fcntl.h>
#include <sys/random.h>

#include <cerrno>

#include "platform/system_calls.h"

namespace velmo::system_calls {

bool randomBytes(void* buffer, std::size_t length) {
    auto* at = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const ssize_t got = ::getrandom(at, length, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

int reserveBlocks(int fd, off_t bytes) {
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes) == 0) return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

}  // namespace velmo::system_calls
