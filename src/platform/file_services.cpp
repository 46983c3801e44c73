// Sequential files. Writes go straight to the file descriptor so a full disk is seen at the
// write that meets it; a replaced file is written beside the old one, synced and renamed over it.
#include "platform/file_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/text_format.h"

namespace velmo {
namespace {

bool isNumberEnd(char c) {
    return c == ' ' || c == ',' || c == '\r' || c == '\n';
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileServices::FileServices(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

FileServices::~FileServices() {
    for (int n = 1; n <= kChannels; ++n) {
        if (channels_[n].mode == FileMode::replace)
            abandon(channels_[n]);
        else if (channels_[n].fd >= 0)
            ::close(channels_[n].fd);
    }
}

FileServices::Channel& FileServices::channel(int number) {
    if (number < 1 || number > kChannels) raiseFault(FaultCode::ArgumentOutOfRange);
    return channels_[number];
}

void FileServices::openFile(std::string_view name, int number, FileMode mode) {
    Channel& file = channel(number);
    if (file.open) raiseFault(FaultCode::ArgumentOutOfRange);
    const std::filesystem::path path = folder_ / std::string(name);
    file = Channel{};
    file.mode = mode;
    if (mode == FileMode::read) {
        std::ifstream in(path, std::ios::binary);
        if (!in) raiseFault(FaultCode::FileNotFound);
        file.content.assign(std::istreambuf_iterator<char>(in), {});
        file.open = true;
        return;
    }
    if (mode == FileMode::write) {
        file.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } else {
        file.target = path;
        std::string pattern = (folder_ / ("." + std::string(name) + ".XXXXXX")).string();
        file.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (file.fd >= 0) {
            file.temporary = pattern;
            ::fchmod(file.fd, 0644);
        }
    }
    if (file.fd < 0) raiseFault(FaultCode::DiskFull);
    file.open = true;
}

void FileServices::writeBytes(Channel& file, std::string_view bytes) {
    if (!file.open || file.mode == FileMode::read) raiseFault(FaultCode::ArgumentOutOfRange);
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            abandon(file);
            raiseFault(FaultCode::DiskFull);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void FileServices::writeNumber(int number, int value) {
    writeBytes(channel(number), numberString(value) + " \r\n");
}

void FileServices::writeLine(int number, std::string_view text) {
    writeBytes(channel(number), std::string(text) + "\r\n");
}

std::int16_t FileServices::readNumber(int number) {
    Channel& file = channel(number);
    if (!file.open || file.mode != FileMode::read) raiseFault(FaultCode::ArgumentOutOfRange);
    const std::string& text = file.content;
    std::size_t at = file.readAt;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= text.size()) raiseFault(FaultCode::EndOfFile);
    const std::size_t start = at;
    while (at < text.size() && !isNumberEnd(text[at])) ++at;
    file.readAt = at < text.size() && text[at] == ',' ? at + 1 : at;
    return toInt16(textToNumber(std::string_view(text).substr(start, at - start)));
}

// A file being replaced that cannot be completed is removed; the old one stays as it was.
void FileServices::abandon(Channel& file) {
    if (file.fd >= 0) ::close(file.fd);
    if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
    file = Channel{};
}

void FileServices::closeChannel(Channel& file) {
    if (!file.open) return;
    if (file.mode == FileMode::read) {
        file = Channel{};
        return;
    }
    const bool replacing = file.mode == FileMode::replace;
    if ((replacing && ::fsync(file.fd) != 0) || ::close(file.fd) != 0) {
        file.fd = -1;
        abandon(file);
        raiseFault(FaultCode::DiskFull);
    }
    file.fd = -1;
    if (replacing) {
        if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            abandon(file);
            raiseFault(FaultCode::DiskFull);
        }
        syncFolder(folder_);
    }
    file = Channel{};
}

bool FileServices::exists(std::string_view name) const {
    std::error_code error;
    return std::filesystem::exists(folder_ / std::string(name), error);
}

void FileServices::closeAll() {
    for (int n = 1; n <= kChannels; ++n) closeChannel(channels_[n]);
}

}  // namespace velmo
