// The sequential files: byte-exact number lines, reading them back, and every file fault.
#include "platform/file_services.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/fault.h"
#include "support/fault_of.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

class FileServicesTest : public ::testing::Test {
protected:
    std::string contents(const std::string& name) { return folder_.read(name); }
    void put(const std::string& name, const std::string& bytes) { folder_.write(name, bytes); }

    testing::TempFolder folder_{"files"};
};

using testing::faultOf;

TEST_F(FileServicesTest, WritesNumbersAndLinesByteForByte) {
    FileServices files(folder_.path());
    files.openFile("OUT.DAT", 1, FileMode::write);
    files.writeNumber(1, 100);
    files.writeNumber(1, -5);
    files.writeNumber(1, 0);
    files.writeLine(1, "   7 777");
    files.closeAll();
    EXPECT_EQ(contents("OUT.DAT"), std::string(" 100 \r\n-5 \r\n 0 \r\n   7 777\r\n"));
}

TEST_F(FileServicesTest, ReadsBackWhatItWrote) {
    FileServices files(folder_.path());
    files.openFile("REC.DAT", 1, FileMode::replace);
    for (int n : {100, -5, 0, 32767, -32768}) files.writeNumber(1, n);
    files.closeAll();
    files.openFile("REC.DAT", 1, FileMode::read);
    for (int n : {100, -5, 0, 32767, -32768}) EXPECT_EQ(files.readNumber(1), n);
    EXPECT_EQ(faultOf([&] { files.readNumber(1); }), FaultCode::EndOfFile);
}

TEST_F(FileServicesTest, ReadNumberSeparatorsAndConversions) {
    put("IN.DAT", "  12,34\r\n\n-7 2.5 3.5 abc 1e2 +9\n\n");
    FileServices files(folder_.path());
    files.openFile("IN.DAT", 2, FileMode::read);
    for (int n : {12, 34, -7, 2, 4, 0, 100, 9}) EXPECT_EQ(files.readNumber(2), n);
    EXPECT_EQ(faultOf([&] { files.readNumber(2); }), FaultCode::EndOfFile);
}

TEST_F(FileServicesTest, ReadFaults) {
    const std::pair<const char*, FaultCode> cases[] = {
        {"40000", FaultCode::Overflow},
        {"-40000", FaultCode::Overflow},
        {"99999999999999999999999999", FaultCode::Overflow},
        {"", FaultCode::EndOfFile},
        {" \r\n \r\n", FaultCode::EndOfFile},
    };
    for (const auto& [bytes, code] : cases) {
        put("BAD.DAT", bytes);
        FileServices files(folder_.path());
        files.openFile("BAD.DAT", 1, FileMode::read);
        EXPECT_EQ(faultOf([&] { files.readNumber(1); }), code) << '"' << bytes << '"';
    }
}

TEST_F(FileServicesTest, ANumberWithoutALineEndOrWithNulBytesIsRead) {
    put("N.DAT", std::string("42", 2));
    FileServices files(folder_.path());
    files.openFile("N.DAT", 1, FileMode::read);
    EXPECT_EQ(files.readNumber(1), 42);
    files.closeAll();
    put("N.DAT", std::string("7\0\0 8", 5));
    files.openFile("N.DAT", 1, FileMode::read);
    EXPECT_EQ(files.readNumber(1), 7);
    EXPECT_EQ(files.readNumber(1), 8);
}

TEST_F(FileServicesTest, MissingFileIsFileNotFound) {
    FileServices files(folder_.path());
    EXPECT_EQ(faultOf([&] { files.openFile("NONE.DAT", 1, FileMode::read); }),
              FaultCode::FileNotFound);
}

TEST_F(FileServicesTest, WriteModeEmptiesAnExistingFile) {
    put("LOG.DAT", "old content\r\n");
    FileServices files(folder_.path());
    files.openFile("LOG.DAT", 2, FileMode::write);
    EXPECT_EQ(contents("LOG.DAT"), "");
    files.closeAll();
    EXPECT_EQ(contents("LOG.DAT"), "");
}

TEST_F(FileServicesTest, ReplaceKeepsTheOldContentUntilClosed) {
    put("REC.DAT", " 1 \r\n");
    FileServices files(folder_.path());
    files.openFile("REC.DAT", 1, FileMode::replace);
    files.writeNumber(1, 2);
    EXPECT_EQ(contents("REC.DAT"), " 1 \r\n");
    files.closeAll();
    EXPECT_EQ(contents("REC.DAT"), " 2 \r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(FileServicesTest, AFullDiskIsDiskFullAndLeavesTheOldRecord) {
    put("REC.DAT", " 1 \r\n");
    // A file-size limit makes every write past it fail as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    FileServices files(folder_.path());
    files.openFile("REC.DAT", 1, FileMode::replace);
    files.writeNumber(1, 100);
    const FaultCode code = faultOf([&] { files.writeNumber(1, 200); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(code, FaultCode::DiskFull);
    EXPECT_EQ(contents("REC.DAT"), " 1 \r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(FileServicesTest, BadChannelOrModeIsAnArgumentFault) {
    FileServices files(folder_.path());
    EXPECT_EQ(faultOf([&] { files.openFile("X.DAT", 3, FileMode::write); }),
              FaultCode::ArgumentOutOfRange);
    EXPECT_EQ(faultOf([&] { files.writeNumber(1, 5); }), FaultCode::ArgumentOutOfRange);
    files.openFile("X.DAT", 1, FileMode::write);
    EXPECT_EQ(faultOf([&] { files.readNumber(1); }), FaultCode::ArgumentOutOfRange);
}

}  // namespace
}  // namespace velmo
