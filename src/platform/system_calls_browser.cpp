// The system calls of the file services in the browser: random bytes from the C library's
// getentropy (the browser's crypto), and no blocks to hold, the files being in memory.
#include <unistd.h>

#include <algorithm>

#include "platform/system_calls.h"

namespace velmo::system_calls {

bool randomBytes(void* buffer, std::size_t length) {
    constexpr std::size_t kMostACall = 256;  // getentropy's limit
    auto* at = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const std::size_t part = std::min(length, kMostACall);
        if (::getentropy(at, part) != 0) return false;
        at += part;
        length -= part;
    }
    return true;
}

int reserveBlocks(int, off_t) {
    return 0;
}

}  // namespace velmo::system_calls
