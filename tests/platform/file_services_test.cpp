// The sequential files: byte-exact number lines, reading them back, and every file fault.
#include "platform/file_services.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/fault.h"
#include "support/fault_of.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with a temporary folder of its own
// and no files from another test.
class FileServicesTest : public ::testing::Test {
protected:
    std::string contents(const std::string& name) { return folder_.read(name); }
    void put(const std::string& name, const std::string& bytes) { folder_.write(name, bytes); }

    testing::TempFolder folder_{"files"};
};

using testing::faultOf;

// A number is written with a leading blank or a minus sign, then a trailing blank and a line end,
// so 100 takes seven bytes. writeLine adds only the line end.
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

// Covers both ends of the 16-bit range. After the last number only its blank and line end remain,
// and these must count as the end of the file, not as a further 0.
TEST_F(FileServicesTest, ReadsBackWhatItWrote) {
    FileServices files(folder_.path());
    files.openFile("REC.DAT", 1, FileMode::replace);
    for (int n : {100, -5, 0, 32767, -32768}) files.writeNumber(1, n);
    files.closeAll();
    files.openFile("REC.DAT", 1, FileMode::read);
    for (int n : {100, -5, 0, 32767, -32768}) EXPECT_EQ(files.readNumber(1), n);
    EXPECT_EQ(faultOf([&] { files.readNumber(1); }), FaultCode::EndOfFile);
}

// Blanks, commas and line ends all separate numbers, and runs of them count as one. Halves round
// to the even number, so 2.5 gives 2 and 3.5 gives 4; text that is no number, such as abc, reads
// as 0, and 1e2 reads as 100.
TEST_F(FileServicesTest, ReadNumberSeparatorsAndConversions) {
    put("IN.DAT", "  12,34\r\n\n-7 2.5 3.5 abc 1e2 +9\n\n");
    FileServices files(folder_.path());
    files.openFile("IN.DAT", 2, FileMode::read);
    for (int n : {12, 34, -7, 2, 4, 0, 100, 9}) EXPECT_EQ(files.readNumber(2), n);
    EXPECT_EQ(faultOf([&] { files.readNumber(2); }), FaultCode::EndOfFile);
}

// A value outside the 16-bit range is an overflow, however many digits it has. A file holding only
// blanks and line ends has no number in it, so it faults as an empty one does.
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
    // The length is given because the bytes contain NULs, and a plain C string would end after the
    // 7. The NULs must neither join the 7 to the 8 nor end the reading.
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

// Write mode empties the file at the open itself, before any line is written, unlike replace mode,
// which leaves the old content until the close.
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
    // Only the record is left after the close; a temporary file forgotten in the folder would make
    // this 2. The folder was not claimed here, so no space is held for a next save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(FileServicesTest, AFullDiskIsDiskFullAndLeavesTheOldRecord) {
    put("REC.DAT", " 1 \r\n");
    // A file-size limit makes every write past it fail as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    // Only the soft limit is lowered, so the old value can be put back without special rights.
    // Eight bytes hold the seven of the first number but not the fourteen of both. The signal is
    // ignored because by default it would end the test program.
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    FileServices files(folder_.path());
    files.openFile("REC.DAT", 1, FileMode::replace);
    files.writeNumber(1, 100);
    // The code is kept and checked only after the old limit is back, so that the limit covers
    // nothing but the write under test.
    const FaultCode code = faultOf([&] { files.writeNumber(1, 200); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(code, FaultCode::DiskFull);
    EXPECT_EQ(contents("REC.DAT"), " 1 \r\n");
    // The failed save must also remove its unfinished temporary file, leaving the old record alone
    // in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

// A log line that only partly fits is taken back: the log ends with its last whole line.
TEST_F(FileServicesTest, ALogLineMeetingAFullDiskIsWrittenWholeOrNotAtAll) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Each line takes 10 bytes with its line end. A limit of 10 leaves no room for the second
    // line, 13 lets 3 of its bytes in and 19 all but the last, so a write that fails at once and
    // one that is cut short are both tried.
    for (const rlim_t limit : {10, 13, 19}) {
        SCOPED_TRACE("file-size limit " + std::to_string(limit));
        FileServices files(folder_.path());
        // Opening in write mode also clears the log of the round before, and it happens before the
        // limit is set.
        files.openFile("LOG.DAT", 2, FileMode::write);
        rlimit tiny = old;
        tiny.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        files.writeLine(2, "   5 777");
        const FaultCode code = faultOf([&] { files.writeLine(2, "  12 REG"); });
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(code, FaultCode::DiskFull);
        EXPECT_EQ(contents("LOG.DAT"), "   5 777\r\n");
    }
}

// Emptying a log with a second name would empty the other name's file too.
TEST_F(FileServicesTest, ALogWithASecondNameIsNotEmptied) {
    put("OTHER.TXT", "the player's notes\n");
    std::filesystem::create_hard_link(folder_ / "OTHER.TXT", folder_ / "LOG.DAT");
    FileServices files(folder_.path());
    // DiskFull is the fault for any file that cannot be saved, not just for a disk without room;
    // refused links and folders report it too.
    EXPECT_EQ(faultOf([&] { files.openFile("LOG.DAT", 2, FileMode::write); }), FaultCode::DiskFull);
    EXPECT_EQ(contents("OTHER.TXT"), "the player's notes\n");
}

// The lock is on the folder itself: deleting the lock file lets no second claim in.
TEST_F(FileServicesTest, TheFolderStaysClaimedWithoutItsLockFile) {
    FileServices first(folder_.path());
    // Starts as true to show that a successful claim clears it. An empty text means success; a
    // refused claim returns its reason and sets the flag again.
    bool busy = true;
    ASSERT_EQ(first.claimFolder("REC.DAT", "LOG.DAT", busy), "");
    EXPECT_FALSE(busy);
    ASSERT_TRUE(std::filesystem::remove(folder_ / FileServices::kLockFile));
    // The first object is still alive here and holds its claim, so even a second one in the same
    // program must be refused.
    FileServices second(folder_.path());
    EXPECT_NE(second.claimFolder("REC.DAT", "LOG.DAT", busy).find("is in use"), std::string::npos);
    EXPECT_TRUE(busy);
}

// After a save the next one's temporary record is made and its space held at once, not when
// that save comes. A record's name longer than a short string's inline room (as "VELCOIN.DAT" is
// in the page's 32-bit build) once had the held space made under a name read from freed memory.
TEST_F(FileServicesTest, ASaveHoldsTheNextSavesSpaceAtOnce) {
    for (const std::string record : {"REC.DAT", "A_RECORD_WITH_A_LONG_NAME.DAT"}) {
        SCOPED_TRACE(record);
        FileServices files(folder_.path());
        bool busy = false;
        ASSERT_EQ(files.claimFolder(record, "LOG.DAT", busy), "");
        // Counts the names that begin with a dot, the record's name and another dot, which leaves
        // out the record itself.
        const auto temporaries = [this, &record] {
            int count = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
                count += entry.path().filename().string().starts_with("." + record + ".");
            return count;
        };
        // The claim alone already makes the first temporary record, before any file is opened.
        EXPECT_EQ(temporaries(), 1);
        // Two saves are needed: the first uses the file made by the claim, and only the second
        // shows that the one made after a save works as well.
        for (int value : {7, 8}) {
            files.openFile(record, 1, FileMode::replace);
            files.writeNumber(1, value);
            // The open takes over the file being held and makes no second one beside it.
            EXPECT_EQ(temporaries(), 1);
            files.closeAll();
            EXPECT_EQ(contents(record), " " + std::to_string(value) + " \r\n");
            EXPECT_EQ(temporaries(), 1) << "no space held for the next save";
        }
    }
}

// Three misuses share one fault code: a channel number that does not exist, a write to a channel
// that is not open, and a read from one opened for writing.
TEST_F(FileServicesTest, BadChannelOrModeIsAnArgumentFault) {
    FileServices files(folder_.path());
    EXPECT_EQ(faultOf([&] { files.openFile("X.DAT", 3, FileMode::write); }),
              FaultCode::ArgumentOutOfRange);
    EXPECT_EQ(faultOf([&] { files.writeNumber(1, 5); }), FaultCode::ArgumentOutOfRange);
    files.openFile("X.DAT", 1, FileMode::write);
    EXPECT_EQ(faultOf([&] { files.readNumber(1); }), FaultCode::ArgumentOutOfRange);
}

// The log is appended to: a line written after someone else's lands after it, never over it.
TEST_F(FileServicesTest, TheLogIsAppendedToOneWholeLineAtATime) {
    put("LOG.DAT", "old\r\n");
    FileServices files(folder_.path());
    files.openFile("LOG.DAT", 2, FileMode::write);
    files.writeLine(2, "   5 777");
    // Another writer adds a line while the log is open. If the log kept its own position, its
    // second line would start at byte 10 and overwrite this one.
    std::ofstream(folder_ / "LOG.DAT", std::ios::binary | std::ios::app) << "OTHER\r\n";
    files.writeLine(2, "  12 REG");
    files.closeAll();
    EXPECT_EQ(contents("LOG.DAT"), "   5 777\r\nOTHER\r\n  12 REG\r\n");
}

mode_t modeOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0);
    // The mask drops the file type and keeps the permission bits with set-user, set-group and
    // sticky.
    return status.st_mode & 07777;
}

// A replaced record keeps its mode; a new one takes the umask's, as any new file does.
TEST_F(FileServicesTest, AReplacedRecordKeepsItsModeAndANewOneFollowsTheUmask) {
    // A new file gets 0666 less the umask: 0600 under 077 and 0644 under 022. A record that had
    // 0644 must keep it even under 077, so the umask must not cut the mode of a replaced file.
    const struct {
        std::optional<mode_t> before;
        mode_t umask;
        mode_t after;
    } cases[] = {{0600, 022, 0600},
                 {0640, 022, 0640},
                 {0644, 077, 0644},
                 {std::nullopt, 077, 0600},
                 {std::nullopt, 022, 0644}};
    for (const auto& c : cases) {
        std::filesystem::remove(folder_ / "REC.DAT");
        if (c.before) {
            put("REC.DAT", " 1 \r\n");
            // Set with chmod, which ignores the umask, so the file starts with exactly the mode of
            // the case.
            ASSERT_EQ(::chmod((folder_ / "REC.DAT").c_str(), *c.before), 0);
        }
        // The umask belongs to the whole process, so it is put back straight after the save to
        // keep it from reaching other files and tests.
        const mode_t old = ::umask(c.umask);
        FileServices files(folder_.path());
        files.openFile("REC.DAT", 1, FileMode::replace);
        files.writeNumber(1, 2);
        files.closeAll();
        ::umask(old);
        EXPECT_EQ(modeOf(folder_ / "REC.DAT"), c.after) << std::oct << c.after;
    }
}

// As root the record also keeps its owner; another user cannot give files away anyway.
TEST_F(FileServicesTest, AReplacedRecordKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    put("REC.DAT", " 1 \r\n");
    constexpr uid_t kNobody = 65534;
    // The owner and the group are both changed from root's, so a replacement that simply belonged
    // to its creator would fail on both checks.
    ASSERT_EQ(::chown((folder_ / "REC.DAT").c_str(), kNobody, kNobody), 0);
    FileServices files(folder_.path());
    files.openFile("REC.DAT", 1, FileMode::replace);
    files.writeNumber(1, 2);
    files.closeAll();
    struct stat status {};
    ASSERT_EQ(::stat((folder_ / "REC.DAT").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
}

// Whatever is found under a data file's name that is not a regular file is refused, at once: no
// wait in open for a FIFO's other end, no link followed, no regular file put in its place.
TEST_F(FileServicesTest, OnlyRegularFilesAreOpened) {
    put("TARGET.DAT", " 1 \r\n");
    std::filesystem::create_symlink("TARGET.DAT", folder_ / "LINK.DAT");
    ASSERT_EQ(::mkfifo((folder_ / "FIFO.DAT").c_str(), 0644), 0);
    std::filesystem::create_directory(folder_ / "DIR.DAT");
    // The fault code follows the mode: FileNotFound for reading, DiskFull for the other two. The
    // reasons differ with the step that refuses. A FIFO without a reader fails in a non-blocking
    // open for writing, which gives the system's "No such device or address", while other cases
    // are turned down by a check on the file's type.
    const struct {
        const char* name;
        FileMode mode;
        FaultCode code;
        const char* reason;
    } cases[] = {
        {"LINK.DAT", FileMode::read, FaultCode::FileNotFound, "it is a symbolic link"},
        {"LINK.DAT", FileMode::write, FaultCode::DiskFull, "it is a symbolic link"},
        {"LINK.DAT", FileMode::replace, FaultCode::DiskFull, "it is a symbolic link"},
        {"FIFO.DAT", FileMode::read, FaultCode::FileNotFound, "it is not a regular file"},
        {"FIFO.DAT", FileMode::write, FaultCode::DiskFull, "No such device or address"},
        {"FIFO.DAT", FileMode::replace, FaultCode::DiskFull, "it is not a regular file"},
        {"DIR.DAT", FileMode::read, FaultCode::FileNotFound, "Is a directory"},
        {"DIR.DAT", FileMode::replace, FaultCode::DiskFull, "Is a directory"},
    };
    for (const auto& c : cases) {
        FileServices files(folder_.path());
        // Caught here and not through faultOf, because the detail text is compared as well as the
        // code.
        try {
            files.openFile(c.name, 1, c.mode);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), c.code) << c.name;
            EXPECT_EQ(fault.detail(),
                      std::string(c.mode == FileMode::read ? "cannot read " : "cannot save ") +
                          (folder_ / c.name).string() + ": " + c.reason);
        }
    }
    // Refusing is not enough: the link must still be a link, and the file it points to must keep
    // its content.
    EXPECT_EQ(contents("TARGET.DAT"), " 1 \r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "LINK.DAT"));
}

// Reading stops at 64 KiB: what lies beyond is as if the file ended there.
TEST_F(FileServicesTest, ReadingStopsAtTheReadLimit) {
    // The blanks leave room for three bytes below the limit, so "12 " is read and "34" lies beyond
    // it. The blank inside the limit ends the 12, so no number is cut in two.
    put("BIG.DAT", std::string(FileServices::kReadLimit - 3, ' ') + "12 34");
    FileServices files(folder_.path());
    files.openFile("BIG.DAT", 1, FileMode::read);
    EXPECT_EQ(files.readNumber(1), 12);
    EXPECT_EQ(faultOf([&] { files.readNumber(1); }), FaultCode::EndOfFile);
}

}  // namespace
}  // namespace velmo
