// Sequential files. Each file is opened through the data folder's descriptor, without waiting
// and only when it is a regular file; writes go straight to the file descriptor so a full disk is
// seen at the write that meets it; a replaced file is written beside the old one (in the
// temporary file reserved at start-up), synced and renamed over it, keeping its mode and owner.
#include "platform/file_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/text_format.h"

namespace velmo {
namespace {

bool isNumberEnd(char c) {
    return c == ' ' || c == ',' || c == '\r' || c == '\n';
}

// The reason for stderr; a link refused by O_NOFOLLOW is named as such.
std::string reasonOf(int error) {
    if (error == ELOOP) return "it is a symbolic link";
    if (error == EINVAL) return "it is not a regular file";
    if (error == EMLINK) return kSecondNameReason;
    return std::strerror(error);
}

// Regular files only: a FIFO, a device or a folder of the file's name is refused.
int regularFileError(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : EINVAL;
}

}  // namespace

FileServices::FileServices(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {
    folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    folderError_ = folderFd_ < 0 ? errno : 0;
}

FileServices::~FileServices() {
    for (int n = 1; n <= kChannels; ++n) {
        if (channels_[n].mode == FileMode::replace)
            abandon(channels_[n]);
        else if (channels_[n].fd >= 0)
            ::close(channels_[n].fd);
    }
    dropReservation();
    if (lockFd_ >= 0) ::close(lockFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
}

FileServices::Channel& FileServices::channel(int number) {
    if (number < 1 || number > kChannels)
        raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::FileChannelOutOfRange);
    return channels_[number];
}

std::string FileServices::pathOf(std::string_view name) const {
    return (folder_ / std::string(name)).string();
}

void FileServices::readFault(const Channel& file, int error) const {
    raiseFileFault(FaultCode::FileNotFound, FaultPlace::FileUnreadable,
                   "cannot read " + pathOf(file.name) + ": " + reasonOf(error));
}

void FileServices::openFile(std::string_view name, int number, FileMode mode) {
    Channel& file = channel(number);
    if (file.open) raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::FileChannelAlreadyOpen);
    if (reserveAgain_ && !reservation_.target.empty()) {
        // The next save must work as the first did: found now, at start-up, not at the end.
        reserveAgain_ = false;
        if (const int error = reserve(reservation_.target); error != 0) {
            raiseFileFault(FaultCode::DiskFull, FaultPlace::SaveSpaceNotReserved,
                           "cannot save " + pathOf(reservation_.target) + ": " + reasonOf(error));
        }
    }
    file = Channel{};
    file.mode = mode;
    file.name = std::string(name);
    if (mode == FileMode::read)
        openForReading(file);
    else if (mode == FileMode::write)
        openForWriting(file);
    else
        openForReplacing(file);
    file.open = true;
}

void FileServices::openForReading(Channel& file) {
    const int fd = folderFd_ < 0 ? -1
                                 : ::openat(folderFd_, file.name.c_str(),
                                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) readFault(file, folderFd_ < 0 ? folderError_ : errno);
    int error = regularFileError(fd);
    char buffer[4096];
    while (error == 0 && file.content.size() < kReadLimit) {
        const std::size_t wanted = std::min(sizeof buffer, kReadLimit - file.content.size());
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        file.content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (error != 0) readFault(file, error);
}

// The bonus log: appended to, so each line goes to the end in one write; emptied at opening.
void FileServices::openForWriting(Channel& file) {
    file.fd =
        folderFd_ < 0
            ? -1
            : ::openat(folderFd_, file.name.c_str(),
                       O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    int error = file.fd < 0 ? (folderFd_ < 0 ? folderError_ : errno) : regularFileError(file.fd);
    // Emptying a file that has another name would empty that one too.
    if (struct stat status{}; error == 0 && ::fstat(file.fd, &status) == 0 && status.st_nlink > 1)
        error = EMLINK;
    if (error == 0 && ::ftruncate(file.fd, 0) != 0) error = errno;
    if (error != 0) {
        const std::string path = pathOf(file.name);
        if (file.fd >= 0) ::close(file.fd);
        file = Channel{};
        raiseFileFault(FaultCode::DiskFull, FaultPlace::BonusLogNotEmptied,
                       "cannot save " + path + ": " + reasonOf(error));
    }
}

void FileServices::openForReplacing(Channel& file) {
    const std::string name = file.name;
    struct stat old {};
    const bool hadOne =
        folderFd_ >= 0 && ::fstatat(folderFd_, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    int error = 0;
    if (hadOne && !S_ISREG(old.st_mode)) {
        // Never put a regular file in the place of a link or a folder.
        error = S_ISLNK(old.st_mode) ? ELOOP : S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    } else if (reservation_.fd >= 0 && reservation_.target == name) {
        file.fd = reservation_.fd;
        file.temporary = reservation_.temporary;
        reservation_.fd = -1;
        reservation_.temporary.clear();
        reserveAgain_ = true;
    } else {
        error = createTemporary(name, file.fd, file.temporary);
    }
    if (error == 0 && hadOne) {
        // The record keeps its mode and, where the program may give it, its owner.
        if (::fchmod(file.fd, old.st_mode & 07777) != 0) error = errno;
        if (error == 0 && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
            [[maybe_unused]] const int ignored = ::fchown(file.fd, old.st_uid, old.st_gid);
        }
    }
    if (error != 0) {
        abandon(file);
        raiseFileFault(FaultCode::DiskFull, FaultPlace::RecordNotReplaced,
                       "cannot save " + pathOf(name) + ": " + reasonOf(error));
    }
}

// A log line that meets a full disk is written whole or not at all: a part of it that went
// through is cut off again, so the log ends with its last whole line.
void FileServices::writeBytes(Channel& file, std::string_view bytes) {
    if (!file.open || file.mode == FileMode::read)
        raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::WriteOnReadChannel);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(file.fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            const std::string path = pathOf(file.name);
            if (file.mode == FileMode::write) cutPartOfLine(file, done);
            abandon(file);
            raiseFileFault(FaultCode::DiskFull, FaultPlace::WriteFailed,
                           "cannot save " + path + ": " + reasonOf(error));
        }
        done += static_cast<std::size_t>(written);
    }
}

std::int16_t FileServices::readNumber(int number) {
    Channel& file = channel(number);
    if (!file.open || file.mode != FileMode::read)
        raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::ReadOnWriteChannel);
    const std::string& text = file.content;
    std::size_t at = file.readAt;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= text.size()) {
        raiseFileFault(
            FaultCode::EndOfFile, FaultPlace::ReadPastEnd,
            "cannot read " + pathOf(file.name) + ": the file ends before its last number");
    }
    const std::size_t start = at;
    while (at < text.size() && !isNumberEnd(text[at])) ++at;
    file.readAt = at < text.size() && text[at] == ',' ? at + 1 : at;
    try {
        return toInt16(textToNumber(std::string_view(text).substr(start, at - start)),
                       FaultPlace::ReadNumberOutOfRange);
    } catch (Fault& fault) {
        fault.setDetail("cannot read " + pathOf(file.name) + ": a number is outside -32768..32767");
        throw;
    }
}

void FileServices::writeNumber(int number, int value) {
    writeBytes(channel(number), numberString(value) + " \r\n");
}

void FileServices::writeLine(int number, std::string_view text) {
    writeBytes(channel(number), std::string(text) + "\r\n");
}

// A file being replaced that cannot be completed is removed; the old one stays as it was.
void FileServices::abandon(Channel& file) {
    if (file.fd >= 0) ::close(file.fd);
    if (!file.temporary.empty() && folderFd_ >= 0) ::unlinkat(folderFd_, file.temporary.c_str(), 0);
    file = Channel{};
}

void FileServices::closeChannel(Channel& file) {
    if (!file.open) return;
    if (file.mode == FileMode::read) {
        file = Channel{};
        return;
    }
    const bool replacing = file.mode == FileMode::replace;
    const std::string path = pathOf(file.name);
    int error = 0;
    if (replacing && ::fsync(file.fd) != 0) error = errno;
    if (::close(file.fd) != 0 && error == 0) error = errno;
    file.fd = -1;
    if (error == 0 && replacing &&
        ::renameat(folderFd_, file.temporary.c_str(), folderFd_, file.name.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        abandon(file);
        raiseFileFault(FaultCode::DiskFull, FaultPlace::CloseFailed,
                       "cannot save " + path + ": " + reasonOf(error));
    }
    if (replacing) ::fsync(folderFd_);
    file = Channel{};
    // The next save's space is held from now on, as at start-up; when it cannot be, the next
    // file opened tries again and reports why.
    if (replacing && reserveAgain_ && reserve(reservation_.target) == 0) reserveAgain_ = false;
}

bool FileServices::exists(std::string_view name) const {
    struct stat status {};
    return folderFd_ >= 0 &&
           ::fstatat(folderFd_, std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void FileServices::closeAll() {
    for (int n = 1; n <= kChannels; ++n) closeChannel(channels_[n]);
}

void FileServices::close(int number) {
    closeChannel(channel(number));
}

// A full disk that took only the beginning of a line: the log ends at the last whole line.
void FileServices::cutPartOfLine(const Channel& file, std::size_t written) const {
    const off_t end = written == 0 ? -1 : ::lseek(file.fd, 0, SEEK_CUR);
    if (end < static_cast<off_t>(written)) return;
    [[maybe_unused]] const int ignored = ::ftruncate(file.fd, end - static_cast<off_t>(written));
}

}  // namespace velmo
