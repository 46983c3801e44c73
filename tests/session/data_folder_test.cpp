// The data folder as the program claims it: one program at a time, the save proved to work
// before anything is played (a full disk, no inodes left, a path near PATH_MAX), the folder found
// from the environment, and a signal ending a wait in open.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using testing::recordBytes;

const std::string kOldRecord = recordBytes({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0});
const std::string kNewRecord = recordBytes({250, 2, 3, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0});
const std::string kOldLog = "  12 777\r\n";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Whether the process is blocked in the system call `number` (a write to a full pipe, an open
// that waits for a FIFO's other end).
bool blockedIn(pid_t pid, long number) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long now = -1;
    return in >> now && now == number;
}

// Polls for a state the program reaches by itself; the bound only ends a test that went wrong.
template <typename Reached>
bool awaitState(Reached reached) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!reached()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(folder_ / "quit.txt", "line 3\nkey 1 /\n"); }
    void TearDown() override {
        if (mounted_) ::umount2(data().c_str(), MNT_DETACH);
    }

    std::filesystem::path data() const { return folder_ / "data"; }
    // Whether a program holds the data folder's lock.
    bool folderLocked() const {
        const int fd = ::open(data().c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }
    void putFiles(const std::filesystem::path& at) const {
        std::filesystem::create_directories(at);
        writeFile(at / "VELCOIN.DAT", kOldRecord);
        writeFile(at / "VELMO1.DAT", kOldLog);
    }
    LaunchOptions quitAtOnce(const std::filesystem::path& at) const {
        LaunchOptions options;
        options.arguments = {"--headless", "--script",  (folder_ / "quit.txt").string(),
                             "--data-dir", at.string(), "--clock",
                             "12:00:00.00"};
        return options;
    }
    // A small memory-backed disk as the data folder; false where the test may not mount one.
    bool mountSmallDisk(const std::string& options) {
        std::filesystem::create_directories(data());
        mounted_ =
            ::geteuid() == 0 && ::mount("tmpfs", data().c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted_;
    }
    // Fills the disk: files until no inode is left, or one file until no block is.
    void fillWithFiles() const {
        for (int i = 0;; ++i) {
            const int fd = ::open((data() / ("filler" + std::to_string(i))).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0) break;
            ::close(fd);
        }
    }
    void fillWithBytes() const {
        const int fd = ::open((data() / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(512, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

    // The files on the small disk after a run, so that the lock file is there from now on.
    void putFilesAfterOneRun() const {
        putFiles(data());
        ASSERT_EQ(runProgram(quitAtOnce(data())).status, 0);
        putFiles(data());
    }
    // A run on the full disk is refused before the play, saying why, and the record is kept.
    void expectNoRoomToSave() const {
        const ProgramOutcome outcome = runProgram(quitAtOnce(data()));
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("velmorantix: cannot save " + (data() / "VELCOIN.DAT").string() +
                                   ": No space left on device"),
                  std::string::npos)
            << outcome.err;
        EXPECT_EQ(readFile(data() / "VELCOIN.DAT"), kOldRecord);
    }

    testing::TempFolder folder_{"folder"};
    bool mounted_ = false;
};

// A program held mid-session by its trace, a FIFO that is not read until release().
class HeldProgram {
public:
    HeldProgram(LaunchOptions options, const std::filesystem::path& fifo) : fifo_(fifo) {
        if (::mkfifo(fifo.c_str(), 0644) != 0) return;
        options.arguments.insert(options.arguments.end(), {"--trace", fifo.string()});
        program_.emplace(options);
        reader_ = ::open(fifo.c_str(), O_RDONLY);
    }
    ~HeldProgram() {
        if (reader_ >= 0) ::close(reader_);
    }
    HeldProgram(const HeldProgram&) = delete;
    HeldProgram& operator=(const HeldProgram&) = delete;

    // Whether it is held: the pipe full and the program asleep in its write.
    bool held() const {
        if (reader_ < 0) return false;
        return awaitState([this] {
            int queued = 0;
            return ::ioctl(reader_, FIONREAD, &queued) == 0 && queued >= 60'000 &&
                   blockedIn(program_->pid(), SYS_write);
        });
    }
    // Reads the trace to its end and waits for the program.
    ProgramOutcome release() {
        char buffer[65536];
        while (::read(reader_, buffer, sizeof buffer) > 0) {
        }
        return program_->wait();
    }

private:
    std::filesystem::path fifo_;
    std::optional<RunningProgram> program_;
    int reader_ = -1;
};

// A second program on the same folder is refused at once and touches nothing; the first goes on
// as it would alone.
TEST_F(DataFolderTest, ASecondProgramOnTheSameFolderIsRefused) {
    putFiles(data());
    writeFile(data() / "VELCOIN.DAT", recordBytes({15000, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
    writeFile(folder_ / "demo.txt", "line 3\nkey 1 $\n");
    LaunchOptions first = quitAtOnce(data());
    first.arguments[2] = (folder_ / "demo.txt").string();
    first.arguments.insert(first.arguments.end(), {"--max-passes", "20000"});
    HeldProgram running(first, folder_ / "trace.fifo");
    ASSERT_TRUE(running.held()) << "the first program was not held by its trace";
    const std::string record = readFile(data() / "VELCOIN.DAT");
    const std::string log = readFile(data() / "VELMO1.DAT");

    for (const char* front : {"--headless", "window"}) {
        SCOPED_TRACE(front);
        LaunchOptions second = quitAtOnce(data());
        if (std::string(front) == "window") {
            second.arguments.erase(second.arguments.begin());
            second.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                  "HOME=" + folder_.path().string()};
        }
        const ProgramOutcome refused = runProgram(second);
        ASSERT_TRUE(refused.exited);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find("the data folder " + data().string() +
                                   " is in use by another velmorantix"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(readFile(data() / "VELCOIN.DAT"), record);
        EXPECT_EQ(readFile(data() / "VELMO1.DAT"), log);
    }

    const ProgramOutcome outcome = running.release();
    ASSERT_TRUE(outcome.exited && outcome.status == 0) << outcome.err;
    // Once the first has ended the folder is free again.
    writeFile(data() / "VELCOIN.DAT", kOldRecord);
    EXPECT_EQ(runProgram(quitAtOnce(data())).status, 0);
    EXPECT_EQ(readFile(data() / "VELCOIN.DAT"), kNewRecord);
}

// The lock file deleted while a program plays: a second program is refused all the same (the
// lock is on the folder itself), and the first saves its session at its quit key as if alone.
TEST_F(DataFolderTest, DeletingTheLockFileLetsNoSecondProgramIn) {
    putFiles(data());
    const std::string start = recordBytes({15000, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0});
    writeFile(data() / "VELCOIN.DAT", start);
    writeFile(folder_ / "demo.txt", "line 3\nkey 1 $\nkey 20000 /\n");
    LaunchOptions first = quitAtOnce(data());
    first.arguments[2] = (folder_ / "demo.txt").string();
    HeldProgram running(first, folder_ / "trace.fifo");
    ASSERT_TRUE(running.held()) << "the first program was not held by its trace";
    ASSERT_TRUE(std::filesystem::remove(data() / ".velmorantix.lock"));

    const ProgramOutcome refused = runProgram(quitAtOnce(data()));
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("the data folder " + data().string() +
                               " is in use by another velmorantix"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(readFile(data() / "VELCOIN.DAT"), start);

    const ProgramOutcome outcome = running.release();
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err.find("ERR="), std::string::npos) << outcome.err;
    const std::vector<int> saved = testing::recordValues(readFile(data() / "VELCOIN.DAT"));
    ASSERT_EQ(saved.size(), 13u);
    EXPECT_NE(saved, testing::recordValues(start)) << "the session was not saved";
}

// A record with a second name: the save puts the new record in the folder's name by a rename,
// and the other name keeps the old record whole.
TEST_F(DataFolderTest, ARecordWithASecondNameIsReplacedAndTheOtherNameKeepsTheOldOne) {
    putFiles(data());
    ASSERT_NO_THROW(std::filesystem::create_hard_link(data() / "VELCOIN.DAT", folder_ / "copy"));
    const ProgramOutcome outcome = runProgram(quitAtOnce(data()));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readFile(data() / "VELCOIN.DAT"), kNewRecord);
    EXPECT_EQ(readFile(folder_ / "copy"), kOldRecord);
    EXPECT_EQ(std::filesystem::hard_link_count(data() / "VELCOIN.DAT"), 1u);
}

// A signal ends a program waiting in open (here for a FIFO's other end): the call is interrupted,
// not restarted, and nothing in the folder changes.
TEST_F(DataFolderTest, ASignalEndsAWaitInOpen) {
    putFiles(data());
    const std::filesystem::path fifo = folder_ / "trace.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        LaunchOptions options = quitAtOnce(data());
        options.arguments.insert(options.arguments.end(), {"--trace", fifo.string()});
        RunningProgram running(options);
        // The program has locked the folder and sleeps: it waits in the open of the trace.
        ASSERT_TRUE(awaitState([&] {
            return folderLocked() && blockedIn(running.pid(), SYS_openat);
        })) << "the program did not lock the folder and wait in open";
        ::kill(running.pid(), signal);
        const ProgramOutcome outcome = running.wait();
        ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("cannot write the trace"), std::string::npos) << outcome.err;
        EXPECT_EQ(readFile(data() / "VELCOIN.DAT"), kOldRecord);
    }
}

// Each of these used to play the whole session and lose it at the save with ERR=61; now the
// program says why before anything is played, and no file changes.
TEST_F(DataFolderTest, NoInodeLeftIsFoundBeforeThePlay) {
    if (!mountSmallDisk("size=1m,nr_inodes=64")) GTEST_SKIP() << "cannot mount a small disk";
    ASSERT_NO_FATAL_FAILURE(putFilesAfterOneRun());
    fillWithFiles();
    expectNoRoomToSave();
}

TEST_F(DataFolderTest, RoomForTheLogButNotForTheRecordIsFoundBeforeThePlay) {
    if (!mountSmallDisk("size=256k")) GTEST_SKIP() << "cannot mount a small disk";
    ASSERT_NO_FATAL_FAILURE(putFilesAfterOneRun());
    fillWithBytes();
    expectNoRoomToSave();
    EXPECT_EQ(readFile(data() / "VELMO1.DAT"), kOldLog);
}

// The disk fills up while the game plays: the quit key still saves the session, into the space
// start-up reserved for the record.
TEST_F(DataFolderTest, ADiskFilledDuringPlayStillTakesTheSave) {
    if (!mountSmallDisk("size=256k")) GTEST_SKIP() << "cannot mount a small disk";
    putFiles(data());
    const std::string start = recordBytes({15000, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0});
    writeFile(data() / "VELCOIN.DAT", start);
    writeFile(folder_ / "demo.txt", "line 3\nkey 1 $\nkey 20000 /\n");
    LaunchOptions play = quitAtOnce(data());
    play.arguments[2] = (folder_ / "demo.txt").string();
    HeldProgram running(play, folder_ / "trace.fifo");
    ASSERT_TRUE(running.held()) << "the program was not held by its trace";
    fillWithBytes();
    const ProgramOutcome outcome = running.release();
    ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<int> saved = testing::recordValues(readFile(data() / "VELCOIN.DAT"));
    ASSERT_EQ(saved.size(), 13u);
    EXPECT_NE(saved, testing::recordValues(start)) << "the session was not saved";
}

// A data folder whose path is so long that a file's whole path inside it passes PATH_MAX: its
// files are reached through the folder, by their names alone, and the save works.
TEST_F(DataFolderTest, AFolderPathNearPathMaxSavesAsAnyOther) {
    std::filesystem::path deep = folder_.path();
    while (deep.string().size() < PATH_MAX - 30) deep /= std::string(200, 'd');
    deep = deep.string().substr(0, PATH_MAX - 16);
    ASSERT_GT((deep / ".VELCOIN.DAT.XXXXXX").string().size(), std::size_t{PATH_MAX});
    std::error_code error;
    std::filesystem::create_directories(deep, error);
    ASSERT_FALSE(error) << error.message();
    writeFile(deep / "VELCOIN.DAT", kOldRecord);
    const ProgramOutcome outcome = runProgram(quitAtOnce(deep));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readFile(deep / "VELCOIN.DAT"), kNewRecord);
}

// The default folder: $XDG_DATA_HOME/velmorantix when XDG_DATA_HOME is absolute, else
// $HOME/.local/share/velmorantix; never a folder under the current one.
TEST_F(DataFolderTest, TheDefaultFolderComesFromAbsolutePathsOnly) {
    const std::string dir = folder_.path().string();
    const struct {
        std::vector<std::string> environment;
        std::string saved;  // where the record is saved, "" when the program refuses
    } cases[] = {
        {{"XDG_DATA_HOME=" + dir + "/xdg", "HOME=" + dir + "/home"}, dir + "/xdg/velmorantix"},
        {{"XDG_DATA_HOME=relative/xdg", "HOME=" + dir + "/home"},
         dir + "/home/.local/share/velmorantix"},
        {{"XDG_DATA_HOME=", "HOME=" + dir + "/home"}, dir + "/home/.local/share/velmorantix"},
        {{"XDG_DATA_HOME=" + dir + "/xdg"}, dir + "/xdg/velmorantix"},
        {{}, ""},
        {{"HOME=relative"}, ""},
        {{"XDG_DATA_HOME=relative/xdg"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.empty() ? "nothing set" : c.environment.front());
        std::filesystem::remove_all(folder_ / "xdg");
        std::filesystem::remove_all(folder_ / "home");
        std::filesystem::remove_all(folder_ / "here");
        std::filesystem::create_directories(folder_ / "here");
        LaunchOptions options;
        options.arguments = {"--headless", "--script", (folder_ / "quit.txt").string(), "--clock",
                             "12:00:00.00"};
        options.environment = c.environment;
        options.workingFolder = (folder_ / "here").string();
        const ProgramOutcome outcome = runProgram(options);
        EXPECT_TRUE(std::filesystem::is_empty(folder_ / "here")) << "written in the current folder";
        if (c.saved.empty()) {
            EXPECT_EQ(outcome.status, 2);
            EXPECT_NE(outcome.err.find("name one with --data-dir DIR"), std::string::npos)
                << outcome.err;
        } else {
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_TRUE(std::filesystem::exists(c.saved + "/VELCOIN.DAT")) << c.saved;
        }
    }
}

// What the program writes on its standard output must arrive: a full disk there is exit 2.
TEST_F(DataFolderTest, AFullStandardOutputIsAFailure) {
    const std::vector<std::string> commands[] = {
        {"simulate", "--machines", "1", "--games", "10", "--threads", "1"},
        {"--help"},
        {"--man"},
    };
    for (const auto& arguments : commands) {
        SCOPED_TRACE(arguments.front());
        LaunchOptions options;
        options.arguments = arguments;
        options.standardOutput = "/dev/full";
        const ProgramOutcome outcome = runProgram(options);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("cannot write the standard output"), std::string::npos)
            << outcome.err;
    }
}

}  // namespace
}  // namespace velmo
