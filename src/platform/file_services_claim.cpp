// The data folder claimed at start-up: its lock, the leftovers of killed saves, and the next
// save's temporary file made and its space reserved, so that a save that cannot work is found
// before anything is played.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/file_services.h"
#include "platform/system_calls.h"

namespace velmo {
namespace {

constexpr std::size_t kNameSuffix = 6;  // ".VELCOIN.DAT.XXXXXX", as mkstemp names it

std::string temporaryPrefix(std::string_view target) {
    return "." + std::string(target) + ".";
}

bool isTemporaryOf(std::string_view name, std::string_view target) {
    const std::string prefix = temporaryPrefix(target);
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kNameSuffix) return false;
    for (char c : name.substr(prefix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string randomSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kNameSuffix] = {};
    if (!system_calls::randomBytes(bytes, sizeof bytes)) {
        const auto seed = static_cast<unsigned>(::getpid()) * 2654435761u;
        for (std::size_t i = 0; i < kNameSuffix; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> i);
    }
    std::string suffix;
    for (unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
    return suffix;
}

// 0, or the errno of a lock that cannot be had.
int lockWhole(int fd) {
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return locked == 0 ? 0 : errno;
}

// `emptied`: the file is emptied at every start (the bonus log), so it must have no other name.
// The record may: its save puts a new file in its place, and the other names keep the old one.
[[nodiscard]] std::string kindProblem(int folderFd, std::string_view name, bool emptied) {
    struct stat status {};
    if (::fstatat(folderFd, std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? "" : std::strerror(errno);
    }
    // A save replaces the record whole by a rename in this folder: through a link it would
    // replace the link, or reach a folder outside the lock. So a link is refused, not followed.
    if (S_ISLNK(status.st_mode)) return "it is a symbolic link; keep the real file in the folder";
    if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    if (emptied && status.st_nlink > 1) return kSecondNameReason;
    return "";
}

}  // namespace

int FileServices::createTemporary(std::string_view target, int& fd, std::string& temporary) const {
    if (folderFd_ < 0) return folderError_;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryPrefix(target) + randomSuffix();
        fd = ::openat(folderFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        temporary = name;
        return 0;
    }
    return EEXIST;
}

int FileServices::reserve(std::string_view target) {
    // `target` may be the held name itself, which the assignment below frees: copied first.
    std::string name(target);
    dropReservation();
    reservation_.target = std::move(name);
    int fd = -1;
    std::string temporary;
    if (const int error = createTemporary(reservation_.target, fd, temporary); error != 0)
        return error;
    // The blocks the save will write into, held now, the file's size still 0.
    if (const int error = system_calls::reserveBlocks(fd, kReservedBytes); error != 0) {
        ::close(fd);
        ::unlinkat(folderFd_, temporary.c_str(), 0);
        return error;
    }
    reservation_.fd = fd;
    reservation_.temporary = temporary;
    return 0;
}

void FileServices::dropReservation() {
    if (reservation_.fd < 0) return;
    ::close(reservation_.fd);
    ::unlinkat(folderFd_, reservation_.temporary.c_str(), 0);
    reservation_.fd = -1;
    reservation_.temporary.clear();
}

// Only this program's own temporary names, and only regular files among them.
void FileServices::removeLeftovers(std::string_view target) {
    const int listFd = ::dup(folderFd_);
    if (listFd < 0) return;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return;
    }
    ::rewinddir(list);
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(list)) {
        if (isTemporaryOf(entry->d_name, target)) found.emplace_back(entry->d_name);
    }
    ::closedir(list);
    for (const std::string& name : found) {
        struct stat status {};
        if (::fstatat(folderFd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlinkat(folderFd_, name.c_str(), 0);
        }
    }
}

// The lock is taken on the folder itself: a lock file can be deleted while a program plays, and
// a second program would then lock a new one and take the folder. The lock file is locked too,
// after the folder, for earlier versions that know only it.
std::string FileServices::lockFolder(const std::string& cannotSave, bool& busy) {
    const std::string inUse = "the data folder " + folder_.string() +
                              " is in use by another velmorantix; one program at a time plays on "
                              "a folder";
    if (const int error = lockWhole(folderFd_); error != 0) {
        busy = error == EWOULDBLOCK;
        return busy ? inUse
                    : "cannot lock the data folder " + folder_.string() + ": " +
                          std::strerror(error);
    }
    // A folder the program may not write to can still be locked through a lock file that is
    // there; the save's own check then names the reason.
    lockFd_ = ::openat(folderFd_, kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                       0666);
    if (const int refusal = errno; lockFd_ < 0 && (refusal == EACCES || refusal == EROFS)) {
        lockFd_ = ::openat(folderFd_, kLockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (lockFd_ < 0 && errno == ENOENT) errno = refusal;
    }
    if (lockFd_ < 0) return cannotSave + std::strerror(errno);
    if (const int error = lockWhole(lockFd_); error != 0) {
        busy = error == EWOULDBLOCK;
        return busy ? inUse
                    : "cannot lock the data folder " + folder_.string() + ": " +
                          std::strerror(error);
    }
    return "";
}

std::string FileServices::claimFolder(std::string_view record, std::string_view log, bool& busy) {
    busy = false;
    const std::string cannotSave = "cannot save " + pathOf(record) + ": ";
    if (folderFd_ < 0) return cannotSave + std::strerror(folderError_);
    if (std::string problem = lockFolder(cannotSave, busy); !problem.empty()) return problem;
    removeLeftovers(record);
    for (std::string_view name : {record, log}) {
        if (const std::string problem = kindProblem(folderFd_, name, name == log); !problem.empty())
            return "cannot save " + pathOf(name) + ": " + problem;
    }
    if (exists(log) && ::faccessat(folderFd_, std::string(log).c_str(), W_OK, AT_EACCESS) != 0)
        return "cannot save " + pathOf(log) + ": " + std::strerror(errno);
    if (const int error = reserve(record); error != 0) return cannotSave + std::strerror(error);
    return "";
}

}  // namespace velmo
