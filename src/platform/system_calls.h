// The calls of the operating system that the file services need and that the Linux programs and
// the browser page make differently. Each build links one source of them, beside this file:
// system_calls_linux.cpp for the programs, system_calls_browser.cpp for the page.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace velmo::system_calls {

// Fills `buffer` with `length` unpredictable bytes; false when the system gives none.
bool randomBytes(void* buffer, std::size_t length);

// Holds `bytes` of disk blocks for the open file `fd` without changing its size, so that writing
// into them later cannot find the disk full. 0 when held, or when the file system holds no blocks
// ahead (there is then nothing to hold); else the errno of the failure.
int reserveBlocks(int fd, off_t bytes);

}  // namespace velmo::system_calls
