// Output files on their descriptors. A regular file is written in a temporary file of the
// target's folder: nameless (O_TMPFILE) where the file system has them, so that even a killed run
// leaves nothing behind, else under a new unguessable name created with O_EXCL and O_NOFOLLOW. It
// is linked or renamed into place only through the folder's descriptor, and only over a regular
// file or a free name.
#include "platform/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/system_calls.h"

namespace velmo {
namespace {

// A reason of our own for a target that is not a file to write: beyond every errno.
constexpr int kBlockDevice = 100000;
constexpr int kChanged = 100001;

// The names of temporary files not yet put in place, for removeUnfinishedOutputs(): filled and
// emptied by the program, read by a signal handler.
struct PendingName {
    std::atomic<bool> taken{false};
    std::atomic<int> folder{-1};
    char name[NAME_MAX + 1] = {};
};
PendingName pendingNames[16];

int rememberPending(int folderFd, const std::string& name) {
    if (name.size() > NAME_MAX) return -1;
    for (int slot = 0; slot < static_cast<int>(std::size(pendingNames)); ++slot) {
        bool free = false;
        if (!pendingNames[slot].taken.compare_exchange_strong(free, true)) continue;
        std::memcpy(pendingNames[slot].name, name.c_str(), name.size() + 1);
        pendingNames[slot].folder.store(folderFd);
        return slot;
    }
    return -1;
}

void forgetPending(int& slot) {
    if (slot < 0) return;
    pendingNames[slot].folder.store(-1);
    pendingNames[slot].taken.store(false);
    slot = -1;
}

// ".NAME.XXXXXX" with six random letters and digits, within the length of a name.
std::string temporaryName(const std::string& name) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (!system_calls::randomBytes(bytes, sizeof bytes)) {
        // No entropy at all: the name is still created with O_EXCL, so a guess only collides.
        const auto seed = static_cast<unsigned>(::getpid()) * 2654435761u ^
                          static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&bytes));
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (4 * i));
    }
    std::string temporary = "." + name.substr(0, NAME_MAX - 8) + ".";
    for (unsigned char b : bytes) temporary += kLetters[b % (sizeof kLetters - 1)];
    return temporary;
}

// The program's own descriptors by their names: /dev/stdout, /dev/stderr, /dev/fd/N and
// /proc/self/fd/N are written through the descriptor itself, whatever it leads to, so that a
// standard output sent to a file keeps its place in it.
int descriptorNamed(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(prefix) || path.size() == prefix.size()) continue;
        int fd = -1;
        const char* end = path.data() + path.size();
        const auto result = std::from_chars(path.data() + prefix.size(), end, fd);
        if (result.ec == std::errc{} && result.ptr == end) return fd;
    }
    return -1;
}

bool writeAll(int fd, const char* at, std::size_t size, int& error) {
    while (size > 0 && error == 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return error == 0;
}

std::string procPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

OutputFile::~OutputFile() {
    // Bytes meant for a pipe or a terminal go on their way as an unbuffered stream's would.
    if (direct_ && fd_ >= 0) flushBuffer();
    discard();
}

std::string OutputFile::reasonOf(int error) const {
    switch (error) {
        case ELOOP:
            return "it is a symbolic link; name the file itself";
        case EISDIR:
            return "it is a folder";
        case kBlockDevice:
            return "it is a block device";
        case kChanged:
            return "it was replaced while being written";
        default:
            return std::strerror(error);
    }
}

std::string OutputFile::open(const std::string& path, OutputPlace place) {
    discard();
    path_ = path;
    place_ = place;
    error_ = 0;
    stream_.clear();
    if (path.empty()) return "no file name was given";
    if (const int named = descriptorNamed(path); named >= 0) {
        const int flags = ::fcntl(named, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return std::strerror(EBADF);
        fd_ = ::fcntl(named, F_DUPFD_CLOEXEC, 3);
        if (fd_ < 0) return std::strerror(errno);
        direct_ = true;
        setp(buffer_, buffer_ + sizeof buffer_);
        return "";
    }
    const std::filesystem::path target(path);
    name_ = target.filename().string();
    if (name_.empty() || name_ == "." || name_ == "..") return reasonOf(EISDIR);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) return std::strerror(errno);
    struct stat old {};
    std::string problem;
    if (::fstatat(folderFd_, name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        problem = errno == ENOENT ? openTemporary(nullptr) : std::strerror(errno);
    } else if (S_ISLNK(old.st_mode)) {
        problem = reasonOf(ELOOP);
    } else if (S_ISDIR(old.st_mode)) {
        problem = reasonOf(EISDIR);
    } else if (S_ISBLK(old.st_mode)) {
        problem = reasonOf(kBlockDevice);
    } else if (S_ISREG(old.st_mode)) {
        problem = place == OutputPlace::fresh ? std::strerror(EEXIST) : openTemporary(&old);
    } else {
        problem = openDirect(static_cast<int>(old.st_mode & S_IFMT));
    }
    if (!problem.empty()) {
        release();
        return problem;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return "";
}

// A character device, a FIFO or a socket: opened as it is, neither created nor emptied. A FIFO
// waits here for its reader; a signal ends the wait.
std::string OutputFile::openDirect(int kind) {
    fd_ = ::openat(folderFd_, name_.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) return errno == ELOOP ? reasonOf(kChanged) : std::strerror(errno);
    struct stat now {};
    if (::fstat(fd_, &now) != 0) return std::strerror(errno);
    if (static_cast<int>(now.st_mode & S_IFMT) != kind) return reasonOf(kChanged);
    direct_ = true;
    return "";
}

std::string OutputFile::openTemporary(const struct stat* old) {
#ifdef __EMSCRIPTEN__
    // The page's file system is its own and lives in memory: the page's tests read the trace
    // while it grows, so it is written in place.
    (void)old;
    fd_ = ::openat(folderFd_, name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                   0666);
    if (fd_ < 0) return std::strerror(errno);
    direct_ = true;
    return "";
#else
#ifdef O_TMPFILE
    if (form_ == TemporaryForm::best)
        fd_ = ::openat(folderFd_, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd_ >= 0 && ::access(procPath(fd_).c_str(), F_OK) != 0) {
        // Without /proc the nameless file could not be given its name.
        ::close(fd_);
        fd_ = -1;
    }
    nameless_ = fd_ >= 0;
    if (form_ == TemporaryForm::best && fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR &&
        errno != EINVAL && errno != ENOENT)
        return std::strerror(errno);
#endif
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        std::string name = temporaryName(name_);
        fd_ = ::openat(folderFd_, name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno == EEXIST) continue;
        if (fd_ < 0) return std::strerror(errno);
        temporary_ = std::move(name);
        slot_ = rememberPending(folderFd_, temporary_);
    }
    if (fd_ < 0) return std::strerror(EEXIST);
    if (old) {
        // A file replaced keeps its permissions and, where the program may give it, its owner.
        [[maybe_unused]] const int modeKept = ::fchmod(fd_, old->st_mode & 0777);
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int ownerKept = ::fchown(fd_, old->st_uid, old->st_gid);
        }
    }
    return "";
#endif
}

bool OutputFile::flushBuffer() {
    if (fd_ >= 0 && pptr() > pbase()) writeAll(fd_, pbase(), pptr() - pbase(), error_);
    if (fd_ >= 0) setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

OutputFile::int_type OutputFile::overflow(int_type c) {
    if (fd_ < 0 || !flushBuffer()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int OutputFile::sync() {
    return fd_ >= 0 && flushBuffer() ? 0 : -1;
}

bool OutputFile::write(const void* bytes, std::size_t size) {
    if (fd_ < 0 || error_ != 0) return false;
    const char* at = static_cast<const char*>(bytes);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), at, size);
        pbump(static_cast<int>(size));
        return true;
    }
    return flushBuffer() && writeAll(fd_, at, size, error_);
}

bool OutputFile::writeAt(off_t offset, const void* bytes, std::size_t size) {
    if (fd_ < 0 || !flushBuffer()) return false;
    if (direct_) {
        error_ = ESPIPE;
        return false;
    }
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd_, at, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error_ = written < 0 ? errno : ENOSPC;
            return false;
        }
        at += written;
        offset += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

int OutputFile::linkTemporary(std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(name_);
        if (::linkat(AT_FDCWD, procPath(fd_).c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            slot_ = rememberPending(folderFd_, name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// The complete file takes its name: over a regular file or a free name only, never following a
// link, as the target is looked at again now.
int OutputFile::putInPlace() {
    struct stat now {};
    if (::fstatat(folderFd_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
        if (place_ == OutputPlace::fresh) return EEXIST;
        if (S_ISLNK(now.st_mode)) return ELOOP;
        if (S_ISDIR(now.st_mode)) return EISDIR;
        if (!S_ISREG(now.st_mode)) return kChanged;
    } else if (errno != ENOENT) {
        return errno;
    }
    if (nameless_ && place_ == OutputPlace::fresh) {
        return ::linkat(AT_FDCWD, procPath(fd_).c_str(), folderFd_, name_.c_str(),
                        AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    }
    if (nameless_) {
        if (const int error = linkTemporary(temporary_); error != 0) return error;
    }
    if (place_ == OutputPlace::fresh) {
        const int error =
            ::linkat(folderFd_, temporary_.c_str(), folderFd_, name_.c_str(), 0) == 0 ? 0 : errno;
        if (error != 0) return error;
        ::unlinkat(folderFd_, temporary_.c_str(), 0);
        forgetPending(slot_);
        temporary_.clear();
        return 0;
    }
    if (::renameat(folderFd_, temporary_.c_str(), folderFd_, name_.c_str()) != 0) return errno;
    forgetPending(slot_);
    temporary_.clear();
    return 0;
}

std::string OutputFile::close() {
    if (fd_ < 0) return error_ == 0 ? "" : reasonOf(error_);
    flushBuffer();
    if (!direct_ && error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (!nameless_ && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    if (!nameless_) fd_ = -1;
    if (!direct_ && error_ == 0) error_ = putInPlace();
    if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    if (!direct_ && error_ == 0) ::fsync(folderFd_);
    const int error = error_;
    discard();
    error_ = error;
    return error == 0 ? "" : reasonOf(error);
}

void OutputFile::discard() {
    if (!temporary_.empty() && folderFd_ >= 0) ::unlinkat(folderFd_, temporary_.c_str(), 0);
    release();
}

void OutputFile::release() {
    forgetPending(slot_);
    if (fd_ >= 0) ::close(fd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    fd_ = -1;
    folderFd_ = -1;
    direct_ = false;
    nameless_ = false;
    temporary_.clear();
    setp(nullptr, nullptr);
}

void removeUnfinishedOutputs() {
    for (PendingName& pending : pendingNames) {
        const int folder = pending.folder.load();
        if (folder >= 0) ::unlinkat(folder, pending.name, 0);
    }
}

std::string checkWritten(std::ostream& out, const std::string& what) {
    errno = 0;
    out.flush();
    if (out) return "";
    const int error = errno;
    return "cannot write " + what + (error ? std::string(": ") + std::strerror(error) : "");
}

}  // namespace velmo
