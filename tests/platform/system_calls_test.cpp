// The file services' system calls on Linux: random bytes beyond one call's worth, and blocks held
// for a file without changing its size, a descriptor that cannot hold them told by its errno.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/system_calls.h"

namespace velmo::system_calls {
namespace {

TEST(SystemCalls, RandomBytesFillTheWholeBufferAndDifferEachTime) {
    std::string first(4096, '\0');
    std::string second(4096, '\0');
    ASSERT_TRUE(randomBytes(first.data(), first.size()));
    ASSERT_TRUE(randomBytes(second.data(), second.size()));
    EXPECT_NE(first, second);
    // The last bytes are filled too: all 256 of them zero by chance would be 2^-2048.
    EXPECT_NE(first.substr(first.size() - 256), std::string(256, '\0'));
}

TEST(SystemCalls, ReservedBlocksLeaveTheSizeAndABadDescriptorIsTold) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velmo-reserve-" + std::to_string(::getpid()));
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(reserveBlocks(fd, 65536), 0);
    struct stat status {};
    ASSERT_EQ(::fstat(fd, &status), 0);
    EXPECT_EQ(status.st_size, 0);
    const int readOnly = ::open(file.c_str(), O_RDONLY);
    EXPECT_EQ(reserveBlocks(readOnly, 65536), EBADF);
    ::close(readOnly);
    ::close(fd);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace velmo::system_calls
