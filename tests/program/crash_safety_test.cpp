// The saved record survives a killed save and a full disk: VELCOIN.DAT is always the whole old
// record or the whole new one, and a disk that fills up during play keeps the session's record
// and the log's whole lines.
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

using testing::recordBytes;

// The record before the run, and the one a run that quits at once saves: start-up sets
// SavedSpare7 (line 7) and GamesSinceBonus (line 12) to 0, everything else is kept.
const std::string kOldRecord = recordBytes({250, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 12, 0});
const std::string kNewRecord = recordBytes({250, 2, 3, 4, 5, 6, 0, 8, 9, 10, 0, 0, 0});
constexpr const char* kTemporaryPrefix = ".VELCOIN.DAT.";

// A run stopped by ptrace at every entry to and exit from a system call, so that a kill lands at
// a known point of the program's work (before the first write of the record, inside it, after
// the rename, ...) however loaded the machine is: no moment is measured in time.
class TracedRun {
public:
    explicit TracedRun(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), VELMO_BINARY);
        std::vector<char*> argv;
        for (std::string& word : arguments) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables = untracedLeakCheck();
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0)
                ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(devNull);
        // The program stops at its exec; from there on, at its system calls.
        int raw = 0;
        started_ = pid_ > 0 && ::waitpid(pid_, &raw, 0) == pid_ && WIFSTOPPED(raw) &&
                   ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr,
                            PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0;
        if (!started_) end();
    }
    ~TracedRun() {
        if (pid_ > 0) end();
    }
    TracedRun(const TracedRun&) = delete;
    TracedRun& operator=(const TracedRun&) = delete;

    bool started() const { return started_; }
    // Runs the program on to its next stop; false once it has ended.
    bool next() {
        int signal = 0;
        for (;;) {
            int raw = 0;
            if (::ptrace(PTRACE_SYSCALL, pid_, nullptr, signal) != 0 ||
                ::waitpid(pid_, &raw, 0) != pid_ || !WIFSTOPPED(raw)) {
                status_ = raw;
                pid_ = -1;
                return false;
            }
            if (WSTOPSIG(raw) == (SIGTRAP | 0x80)) break;
            signal = WSTOPSIG(raw);  // the program's own signal, passed on
        }
        ++stops_;
        __ptrace_syscall_info call{};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof call, &call);
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY) {
            entered_ = call.entry.nr;
            if (entered_ == SYS_write && !recordBegun_)
                recordBegun_ = writesTheTemporaryRecord(static_cast<int>(call.entry.args[0]));
        } else if (call.op == PTRACE_SYSCALL_INFO_EXIT && call.exit.rval == 0 &&
                   (entered_ == SYS_renameat || entered_ == SYS_renameat2 ||
                    entered_ == SYS_rename)) {
            renamed_ = true;
        }
        return true;
    }
    // The stops so far, counted from the first.
    int stops() const { return stops_; }
    // At the entry to the first write into the save's temporary record, and from then on.
    bool recordBegun() const { return recordBegun_; }
    // Once the rename of the new record into place has returned.
    bool renamed() const { return renamed_; }

    // Kills the program at the stop it is at; true when it was killed, false when it had ended.
    bool kill() {
        if (pid_ <= 0) return false;
        end();
        return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }
    // How a program that ended by itself ended.
    bool exitedCleanly() const {
        return pid_ < 0 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    }

private:
    // The test's environment, but a sanitized build's leak check, which must trace the program
    // itself, is left to the untraced runs.
    static std::vector<std::string> untracedLeakCheck() {
        std::vector<std::string> variables;
        bool set = false;
        for (char** variable = environ; *variable; ++variable) {
            variables.emplace_back(*variable);
            if (variables.back().starts_with("ASAN_OPTIONS=")) {
                variables.back() += ":detect_leaks=0";
                set = true;
            }
        }
        if (!set) variables.emplace_back("ASAN_OPTIONS=detect_leaks=0");
        return variables;
    }
    bool writesTheTemporaryRecord(int fd) const {
        std::error_code error;
        const auto file = std::filesystem::read_symlink(
            "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd), error);
        return !error && file.filename().string().starts_with(kTemporaryPrefix);
    }
    void end() {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    pid_t pid_ = -1;
    bool started_ = false;
    int status_ = 0;
    int stops_ = 0;
    long long entered_ = -1;
    bool recordBegun_ = false;
    bool renamed_ = false;
};

// Counts of what the kills found.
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

    // Runs a save under ptrace to the first stop `due` accepts, kills it there, and checks the
    // record: the old one whole until the rename has returned, the new one whole after.
    template <typename Due>
    void killAndCheck(Due due, KillTally& tally) {
        putRecord(kOldRecord);
        const std::vector<std::filesystem::path> leftoversBefore = leftovers();
        TracedRun run(save().arguments);
        ASSERT_TRUE(run.started()) << "cannot trace the program: " << std::strerror(errno);
        bool ran = true;
        while ((ran = run.next()) && !due(run)) {
        }
        const bool renamed = run.renamed();
        if (!ran || !run.kill()) {
            ASSERT_TRUE(run.exitedCleanly()) << "the save failed";
            ASSERT_EQ(savedRecord(), kNewRecord);
            ++tally.finished;
            return;
        }
        const std::string now = savedRecord();
        ASSERT_EQ(now, renamed ? kNewRecord : kOldRecord)
            << "killed at stop " << run.stops() << (renamed ? ", after" : ", before")
            << " the rename";
        ++tally.killed;
        ++(renamed ? tally.newRecord : tally.oldRecord);
        // A temporary file of this run's with something in it: the kill came mid-save.
        for (const std::filesystem::path& leftover : leftovers()) {
            if (std::find(leftoversBefore.begin(), leftoversBefore.end(), leftover) ==
                    leftoversBefore.end() &&
                std::filesystem::file_size(leftover) > 0) {
                ++tally.insideTheSave;
                break;
            }
        }
    }

    testing::TempFolder folder_{"crash"};
};

TEST_F(CrashSafetyTest, ASaveKilledAtAnyMomentLeavesTheOldRecordOrTheNewOneWhole) {
    // An uninterrupted traced save: how many stops a run makes, and how many from the first
    // write of the record to the program's end.
    int runStops = 0;
    int saveStops = 0;
    {
        putRecord(kOldRecord);
        TracedRun control(save().arguments);
        ASSERT_TRUE(control.started()) << "cannot trace the program: " << std::strerror(errno);
        while (control.next()) saveStops += control.recordBegun();
        runStops = control.stops();
        ASSERT_TRUE(control.exitedCleanly());
        ASSERT_EQ(savedRecord(), kNewRecord);
        ASSERT_GT(saveStops, 0) << "the save never wrote its temporary record";
    }

    // Kills spread over the whole run, then one at every stop from the entry to the record's
    // first write to a little past the program's end.
    KillTally tally;
    constexpr int kOverTheRun = 60;
    for (int i = 0; i < kOverTheRun && !HasFatalFailure(); ++i) {
        const int stop = 1 + runStops * i / kOverTheRun;
        killAndCheck([stop](const TracedRun& run) { return run.stops() >= stop; }, tally);
    }
    for (int n = 0; n < saveStops + 2 && !HasFatalFailure(); ++n) {
        killAndCheck(
            [n, first = -1](const TracedRun& run) mutable {
                if (run.recordBegun() && first < 0) first = run.stops();
                return first >= 0 && run.stops() - first >= n;
            },
            tally);
    }

    std::cout << "kills: " << tally.killed << " survived (" << tally.oldRecord << " old record, "
              << tally.newRecord << " new record, " << tally.insideTheSave << " inside the save), "
              << tally.finished << " runs ended before their kill\n";
    RecordProperty("kills_survived", tally.killed);
    EXPECT_GT(tally.oldRecord, 0);
    EXPECT_GT(tally.insideTheSave, 0) << "no kill landed while the record was being written";
    EXPECT_GT(tally.newRecord, 0) << "no kill landed after the rename";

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
            std::istringstream lines(log);
            for (std::string entry; std::getline(lines, entry);) {
                big += entry.ends_with(" 777\r");
                regular += entry.ends_with(" REG\r");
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
