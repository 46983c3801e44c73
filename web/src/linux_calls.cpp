// Two Linux calls of the file services that the browser's C library declares but leaves out:
// random bytes come from its getentropy (the browser's crypto), and its in-memory files have no
// blocks to reserve, which the file services take as nothing to reserve.
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

extern "C" {

ssize_t getrandom(void* buffer, size_t length, unsigned) {
    return getentropy(buffer, length) == 0 ? static_cast<ssize_t>(length) : -1;
}

int fallocate(int, int, off_t, off_t) {
    errno = EOPNOTSUPP;
    return -1;
}

}  // extern "C"
