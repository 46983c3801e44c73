// The saved record survives a killed save and a full disk: VELCOIN.DAT is always the whole old
// record or the whole new one.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "program_run.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using Clock = std::chrono::steady_clock;

using testing::recordBytes;

// The record before the run, and the one a run that quits at once saves: start-up sets
// SavedSpare7 (line 7) and GamesSinceBonus (line 12) to 0, everything else is kept.
const std::string kOldRecord = recordBytes({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0});
const std::string kNewRecord = recordBytes({250, 2, 3, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0});
constexpr const char* kTemporaryPrefix = ".VELCOIN.DAT.";

// Counts of what the kills found.
// The creations and renames in the data folder, read with inotify. Events that arrive together are
// kept until asked for, so a save whose temporary file and rename come in one read is not missed.
class FolderWatch {
public:
    explicit FolderWatch(const std::filesystem::path& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0 &&
            ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool ok() const { return fd_ >= 0; }

    // Forgets the events of the runs before.
    void drain() {
        while (readEvents()) {
        }
        pending_.clear();
    }

    // Waits up to ten seconds for an event of `kind` on a file whose name `named` accepts.
    template <typename Named>
    bool await(std::uint32_t kind, Named named) {
        for (;;) {
            while (!pending_.empty()) {
                const auto [mask, name] = pending_.front();
                pending_.pop_front();
                if ((mask & kind) && named(std::string_view(name))) return true;
            }
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 10'000) <= 0) return false;
            readEvents();
        }
    }

private:
    bool readEvents() {
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) pending_.emplace_back(event->mask, std::string(event->name));
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return n > 0;
    }

    int fd_;
    std::deque<std::pair<std::uint32_t, std::string>> pending_;
};

struct KillTally {
    int killed = 0;         // runs ended by the SIGKILL
    int finished = 0;       // runs that had ended before it
    int oldRecord = 0;      // killed runs that left the old record
    int newRecord = 0;      // killed runs that left the new record
    int insideTheSave = 0;  // killed runs that left a half-written temporary file beside it
};

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data());
        std::ofstream(folder_ / "quit.txt", std::ios::binary) << "line 3\nkey 1 /\n";
        putRecord(kOldRecord);
    }
    std::filesystem::path data() const { return folder_ / "data"; }
    std::string savedRecord() const {
        std::ifstream in(data() / "VELCOIN.DAT", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void putRecord(const std::string& bytes) const {
        std::ofstream(data() / "VELCOIN.DAT", std::ios::binary | std::ios::trunc) << bytes;
    }
    // The hidden files a save was writing when it was killed, and the one a run reserves at
    // start-up for its save.
    std::vector<std::filesystem::path> leftovers() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(data())) {
            if (entry.path().filename().string().starts_with(kTemporaryPrefix))
                found.push_back(entry.path());
        }
        return found;
    }
    // A headless run that starts and saves at once.
    LaunchOptions save() const {
        LaunchOptions options;
        options.arguments = {"--headless", "--script",      (folder_ / "quit.txt").string(),
                             "--data-dir", data().string(), "--clock",
                             "12:00:00.00"};
        return options;
    }

    // Kills a save after `delay`, counted from its start or, with `watch`, from the moment its
    // temporary file is first written; then checks the record is one of the two whole ones.
    void killAndCheck(Clock::duration delay, FolderWatch* watch, KillTally& tally) {
        putRecord(kOldRecord);
        const std::vector<std::filesystem::path> leftoversBefore = leftovers();
        if (watch) watch->drain();
        RunningProgram program(save());
        ASSERT_EQ(program.startError(), 0);
        if (watch) {
            ASSERT_TRUE(awaitTemporaryFile(*watch)) << "the save never began";
        }
        const Clock::time_point until = Clock::now() + delay;
        while (Clock::now() < until) {
        }
        program.kill();
        const ProgramOutcome outcome = program.wait();
        const std::string now = savedRecord();
        ASSERT_TRUE(now == kOldRecord || now == kNewRecord) << "VELCOIN.DAT after a kill:\n" << now;
        if (outcome.signal == SIGKILL) {
            ++tally.killed;
            ++(now == kOldRecord ? tally.oldRecord : tally.newRecord);
            // A temporary file of this run's with something in it: the kill came mid-save.
            for (const std::filesystem::path& leftover : leftovers()) {
                if (std::find(leftoversBefore.begin(), leftoversBefore.end(), leftover) ==
                        leftoversBefore.end() &&
                    std::filesystem::file_size(leftover) > 0) {
                    ++tally.insideTheSave;
                    break;
                }
            }
        } else {
            ASSERT_TRUE(outcome.exited && outcome.status == 0) << outcome.err;
            ++tally.finished;
        }
    }

    // Waits for the save to begin: the first write into the temporary file that start-up
    // reserved for it.
    static bool awaitTemporaryFile(FolderWatch& watch) {
        return watch.await(
            IN_MODIFY, [](std::string_view name) { return name.starts_with(kTemporaryPrefix); });
    }
    // Waits for the new record to be renamed into place.
    static bool awaitRename(FolderWatch& watch) {
        return watch.await(IN_MOVED_TO,
                           [](std::string_view name) { return name == "VELCOIN.DAT"; });
    }

    testing::TempFolder folder_{"crash"};
};

TEST_F(CrashSafetyTest, ASaveKilledAtAnyMomentLeavesTheOldRecordOrTheNewOneWhole) {
    // An uninterrupted save, to know the new record, how long a run takes and how long its
    // save takes from the temporary file's creation to the rename.
    FolderWatch watch(data());
    ASSERT_TRUE(watch.ok());
    const Clock::time_point start = Clock::now();
    RunningProgram control(save());
    ASSERT_TRUE(awaitTemporaryFile(watch));
    const Clock::time_point saveBegun = Clock::now();
    ASSERT_TRUE(awaitRename(watch));
    const Clock::duration saveSpan =
        std::max<Clock::duration>(Clock::now() - saveBegun, std::chrono::microseconds(200));
    const ProgramOutcome outcome = control.wait();
    const Clock::duration runSpan = Clock::now() - start;
    ASSERT_TRUE(outcome.exited && outcome.status == 0) << outcome.err;
    ASSERT_EQ(savedRecord(), kNewRecord);

    // Kills spread over the whole run and a little past it, then closely spaced from the moment
    // the save begins to a little past its rename.
    KillTally tally;
    constexpr int kOverTheRun = 60;
    constexpr int kFromTheSave = 240;
    for (int i = 0; i < kOverTheRun && !HasFatalFailure(); ++i) {
        killAndCheck(runSpan * 5 / 4 * i / kOverTheRun, nullptr, tally);
    }
    for (int i = 0; i < kFromTheSave && !HasFatalFailure(); ++i) {
        killAndCheck(saveSpan * 5 / 4 * i / kFromTheSave, &watch, tally);
    }

    std::cout << "kills: " << tally.killed << " survived (" << tally.oldRecord << " old record, "
              << tally.newRecord << " new record, " << tally.insideTheSave << " inside the save), "
              << tally.finished << " runs ended before their kill\n";
    RecordProperty("kills_survived", tally.killed);
    EXPECT_GT(tally.oldRecord, 0);
    EXPECT_GT(tally.insideTheSave, 0) << "no kill landed while the record was being written";
    EXPECT_GT(tally.newRecord + tally.finished, 0);

    // A killed save leaves its hidden temporary file: never more than a beginning of the new
    // record, and never read. The next run removes it at start-up, under the folder's lock, and
    // leaves none of its own.
    for (const std::filesystem::path& leftover : leftovers()) {
        std::ifstream in(leftover, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(kNewRecord.starts_with(bytes)) << leftover << ":\n" << bytes;
    }
    putRecord(kOldRecord);
    const ProgramOutcome again = runProgram(save());
    EXPECT_TRUE(again.exited && again.status == 0) << again.err;
    EXPECT_EQ(savedRecord(), kNewRecord);
    EXPECT_TRUE(leftovers().empty());
}

// Start-up removes only its own leftovers: hidden files named as its temporary records are, six
// letters or digits after ".VELCOIN.DAT.", and regular files.
TEST_F(CrashSafetyTest, StartUpRemovesTheLeftoversOfKilledSavesAndNothingElse) {
    std::ofstream(data() / ".VELCOIN.DAT.a1B2c3", std::ios::binary) << " 25";
    std::ofstream(data() / ".VELCOIN.DAT.Zz9Zz9", std::ios::binary) << "";
    const char* kept[] = {".VELCOIN.DAT.keep-me", ".VELCOIN.DAT.abc", ".VELMO1.DAT.a1B2c3",
                          "VELCOIN.DAT.a1B2c3"};
    for (const char* name : kept) std::ofstream(data() / name, std::ios::binary) << "mine";
    std::filesystem::create_directory(data() / ".VELCOIN.DAT.folder");
    const ProgramOutcome outcome = runProgram(save());
    ASSERT_TRUE(outcome.exited && outcome.status == 0) << outcome.err;
    EXPECT_EQ(savedRecord(), kNewRecord);
    for (const char* name : {".VELCOIN.DAT.a1B2c3", ".VELCOIN.DAT.Zz9Zz9"})
        EXPECT_FALSE(std::filesystem::exists(data() / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(data() / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(data() / ".VELCOIN.DAT.folder"));
}

TEST_F(CrashSafetyTest, AFullDiskIsErr61AndKeepsTheOldRecord) {
    // The file-size limit stops the new record after so many bytes, as a full disk would; with
    // room for the whole record the save goes through.
    const rlim_t whole = kNewRecord.size();
    const struct {
        rlim_t limit;
        bool fits;
    } cases[] = {{0, false}, {1, false}, {whole / 2, false}, {whole - 1, false}, {whole, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("file-size limit " + std::to_string(c.limit));
        putRecord(kOldRecord);
        LaunchOptions options = save();
        options.fileSizeLimit = c.limit;
        const ProgramOutcome outcome = runProgram(options);
        ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
        if (c.fits) {
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_EQ(savedRecord(), kNewRecord);
        } else {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.err.find("ディスクに書き込むスペースがありません(ERR=61)"),
                      std::string::npos)
                << outcome.err;
            EXPECT_EQ(savedRecord(), kOldRecord);
        }
        EXPECT_TRUE(leftovers().empty()) << "a save that failed is removed";
    }
}

// The disk fills up during play, at a bonus log line: the game's fault report (ERR=61), but the
// log keeps whole lines only and the record is saved first, with the bonuses of the lines that
// were logged. The file-size limit falls at line ends and inside lines, always past the record's
// size, so only the log meets it.
TEST_F(CrashSafetyTest, AFullDiskDuringPlayKeepsTheSessionAndWholeLogLines) {
    const std::string start = recordBytes({15000, 0, 4, 5, 0, 0, 0, 6, 0, 0, 0, 0, 0});
    std::ofstream(folder_ / "demo.txt", std::ios::binary) << "line 3\nkey 1 $\n";
    LaunchOptions play = save();
    play.arguments[2] = (folder_ / "demo.txt").string();
    play.arguments.insert(play.arguments.end(), {"--max-passes", "100000"});
    putRecord(start);
    ASSERT_EQ(runProgram(play).status, 0);
    std::ifstream in(data() / "VELMO1.DAT", std::ios::binary);
    const std::string wholeLog{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::size_t> lineEnds;
    for (auto at = wholeLog.find('\n'); at != std::string::npos; at = wholeLog.find('\n', at + 1))
        lineEnds.push_back(at + 1);
    ASSERT_GE(lineEnds.size(), 30u) << "too few bonuses to fill the disk with:\n" << wholeLog;

    for (const std::size_t line : {14, 17, 22, 25}) {
        for (const std::size_t past : {0, 1, 4}) {
            const rlim_t limit = lineEnds[line] + past;
            SCOPED_TRACE("file-size limit " + std::to_string(limit));
            ASSERT_GT(limit, 117u) << "the record would not fit";
            putRecord(start);
            play.fileSizeLimit = limit;
            const ProgramOutcome outcome = runProgram(play);
            ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
            EXPECT_EQ(outcome.status, 1) << outcome.err;
            EXPECT_NE(outcome.err.find("ディスクに書き込むスペースがありません(ERR=61)"),
                      std::string::npos)
                << outcome.err;
            EXPECT_NE(outcome.err.find("VELMO1.DAT: File too large; the record VELCOIN.DAT was "
                                       "saved first"),
                      std::string::npos)
                << outcome.err;

            std::ifstream cut(data() / "VELMO1.DAT", std::ios::binary);
            const std::string log{std::istreambuf_iterator<char>(cut), {}};
            EXPECT_EQ(log, wholeLog.substr(0, lineEnds[line])) << "the log ends inside a line";
            // A bonus is counted after its lines are logged: the one being logged is not.
            int big = 0;
            int regular = 0;
            for (std::size_t at = 0; at < log.size(); at = log.find('\n', at) + 1) {
                const std::string_view entry = std::string_view(log).substr(at, 8);
                big += entry.ends_with(" 777");
                regular += entry.ends_with(" REG");
            }
            if (log.ends_with(" REG\r\n")) --regular;
            const std::vector<int> saved = testing::recordValues(savedRecord());
            ASSERT_EQ(saved.size(), 13u) << savedRecord();
            EXPECT_EQ(saved[2], 4 + big) << savedRecord();
            EXPECT_EQ(saved[3], 5 + regular) << savedRecord();
            EXPECT_TRUE(leftovers().empty()) << "the program's temporary files are removed";
        }
    }
}

}  // namespace
}  // namespace velmo
