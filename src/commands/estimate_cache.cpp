// The stamp is read through the bounded reader; the text's checksum and the binary form, megabytes
// read on every answer, by plain reads under the same rules (a regular file only, opened without
// waiting, the binary form no larger than its text can make it). All are written through the one
// writer, under a temporary name until whole.
#include "commands/estimate_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "analysis/likelihood_table_hash.h"
#include "commands/program_build_id.h"
#include "platform/bounded_input.h"
#include "platform/output_file.h"

namespace velmo {
namespace {

constexpr std::string_view kStampHeader = "velmorantix checked 1\n";

// The whole file when it is a regular file within the bounds, else "".
std::string readWhole(const std::string& path, InputBounds bounds) {
    BoundedInput file(path, bounds);
    if (!file.openError().empty()) return "";
    std::string bytes;
    char piece[256];
    for (std::streamsize got; (got = file.stream().rdbuf()->sgetn(piece, sizeof piece)) > 0;)
        bytes.append(piece, static_cast<std::size_t>(got));
    return file.failure().empty() ? bytes : "";
}

// Whether the file was written whole. The callers go on either way: the file is a shortcut, and
// the answer stands without it.
bool writeWhole(const std::string& path, const std::string& bytes) {
    OutputFile file;
    if (!file.open(path).empty()) return false;
    file.write(bytes.data(), bytes.size());
    return file.close().empty();
}

}  // namespace

std::string checkStampPath(const std::string& tablePath) {
    return tablePath + ".checked";
}
std::string binaryTablePath(const std::string& tablePath) {
    return tablePath + ".bin";
}

std::string checkStampText(const std::string& buildId, std::uint64_t textChecksum) {
    char checksum[20];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(textChecksum));
    return std::string(kStampHeader) + "program " + buildId + "\ntable " + checksum + "\n";
}

std::optional<std::uint64_t> checkedByThisProgram(const std::string& tablePath) {
    const std::string& id = programBuildId();
    if (id.empty()) return std::nullopt;
    const std::string stamp = readWhole(checkStampPath(tablePath), {256, 1024});
    // Nothing but the stamp this program writes, with some checksum in its place.
    const std::string expected = checkStampText(id, 0);
    const std::size_t at = expected.size() - 17;
    if (stamp.size() != expected.size() || stamp.compare(0, at, expected, 0, at) != 0 ||
        stamp.back() != '\n')
        return std::nullopt;
    std::uint64_t checksum = 0;
    const char* first = stamp.data() + at;
    const auto [stop, error] = std::from_chars(first, first + 16, checksum, 16);
    if (error != std::errc() || stop != first + 16 || !std::all_of(first, stop, [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }))
        return std::nullopt;
    return checksum;
}

void stampChecked(const std::string& tablePath, std::uint64_t textChecksum) {
    if (!programBuildId().empty())
        writeWhole(checkStampPath(tablePath), checkStampText(programBuildId(), textChecksum));
}

std::optional<std::uint64_t> tableTextChecksum(const std::string& tablePath) {
    // Opened as the text's reader opens it, a link followed, so that both read the same file.
    const int fd = ::open(tablePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The last line as the writer writes it, with its line end; all above it is hashed.
    const std::size_t lastLine = analysis::likelihoodTableChecksumLine(0).size() + 1;
    struct stat status {};
    std::optional<std::uint64_t> checksum;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) > lastLine) {
        std::uint64_t above = static_cast<std::uint64_t>(status.st_size) - lastLine;
        analysis::TableHash hash;
        std::vector<char> piece(64 * 1024);
        std::string tail;
        for (ssize_t n = 1; n > 0;) {
            n = ::read(fd, piece.data(), piece.size());
            if (n < 0 && errno == EINTR) n = 1;
            if (n <= 0) break;
            const auto got = static_cast<std::uint64_t>(n);
            const std::uint64_t hashed = std::min(above, got);
            hash.add(std::string_view(piece.data(), static_cast<std::size_t>(hashed)));
            above -= hashed;
            tail.append(piece.data() + hashed, static_cast<std::size_t>(got - hashed));
            if (tail.size() > lastLine) break;  // the file grew while it was read
        }
        if (above == 0 && tail == analysis::likelihoodTableChecksumLine(hash.value()) + "\n")
            checksum = hash.value();
    }
    ::close(fd);
    return checksum;
}

std::optional<analysis::BinaryTable> readBinaryTable(const std::string& tablePath) {
    std::error_code ec;
    const std::uintmax_t textBytes = std::filesystem::file_size(tablePath, ec);
    if (ec) return std::nullopt;
    // A regular file only, opened without waiting, read a piece at a time; a read that fails
    // ends it. A number of the text takes at least two of its bytes and at most eight of the
    // binary form's, and a byte past that bound is read so that a file too long is refused.
    const int fd =
        ::open(binaryTablePath(tablePath).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::uint64_t left = 4 * std::uint64_t{textBytes} + 4096 + 1;
    const analysis::BinarySource source = [&](char* into, std::size_t room) -> std::size_t {
        for (;;) {
            const ssize_t n =
                ::read(fd, into, static_cast<std::size_t>(std::min<std::uint64_t>(room, left)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return 0;
            left -= static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
    };
    struct stat status {};
    std::optional<analysis::BinaryTable> table;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        table = analysis::readLikelihoodTableBinary(source);
    ::close(fd);
    if (left == 0) return std::nullopt;
    return table;
}

void writeBinaryTable(const std::string& tablePath, const analysis::LikelihoodTable& table,
                      std::uint64_t textChecksum) {
    writeWhole(binaryTablePath(tablePath), analysis::likelihoodTableBinary(table, textChecksum));
}

}  // namespace velmo
