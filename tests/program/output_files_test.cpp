// The program's output files by its command line: a device or a FIFO named as the target stays
// what it is and gets the bytes, a symbolic link at the target is refused and its file left alone,
// a full output is exit 2 with the path and the reason, an output that cannot be written is found
// before the first game, a stopped `simulate --trace` leaves nothing, and a reader gone from a
// pipe is exit 2 with the game saved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

namespace fs = std::filesystem;

// A game of type 3 by hand, quit and saved.
constexpr const char* kGame = "line 3\nkey 3 0\nkey 40 1\nkey 50 2\nkey 60 3\nkey 70 /\n";
// The demonstration for many games, then quit and saved: a trace of some hundred kilobytes.
constexpr const char* kDemonstration = "line 3\nkey 3 $\nkey 1000000 /\n";
constexpr const char* kClock = "12:00:00.00";

struct Command {
    const char* name;
    // The arguments, with {out} for the output's path and {dir} for the test's folder.
    std::vector<std::string> arguments;
    const char* output;  // the output's file name
};

// One case of each writer; the games are short, the simulations small.
const std::vector<Command>& everyWriter() {
    static const std::vector<Command> commands = {
        {"trace", {"--headless", "--script", "{dir}/game.txt", "--trace", "{out}"}, "t.jsonl"},
        {"record", {"--headless", "--script", "{dir}/game.txt", "--record", "{out}"}, "r.txt"},
        {"screenshot",
         {"--headless", "--script", "{dir}/game.txt", "--screenshot", "{out}"},
         "s.png"},
        {"audio", {"--headless", "--script", "{dir}/game.txt", "--audio-out", "{out}"}, "a.wav"},
        {"simulate_trace",
         {"simulate", "--machine-type", "1", "--setting", "6", "--machines", "1", "--games", "300",
          "--trace", "{out}"},
         "sim.jsonl"},
        {"simulate_graph",
         {"simulate", "--machine-type", "1", "--machines", "2", "--games", "200", "--threads", "1",
          "--graph", "{out}"},
         "bands.png"},
        {"graph", {"graph", "{dir}/day.jsonl", "-o", "{out}"}, "day.png"},
        {"table",
         {"estimate", "make-table", "--player", "demo", "--table-machines", "2", "--table-games",
          "1000", "--table", "{out}"},
         "table.txt"},
    };
    return commands;
}

void PrintTo(const Command& c, std::ostream* out) {
    *out << c.name;
}

const Command& writer(const std::string& name) {
    for (const Command& c : everyWriter())
        if (c.name == name) return c;
    throw std::invalid_argument(name);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Collects what is written into a FIFO until told to stop. Opened without waiting, so a program
// that never opens the FIFO (it renamed a file over it) does not hold the test up.
class FifoReader {
public:
    explicit FifoReader(const fs::path& fifo) {
        fd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_ = std::thread([this] { collect(); });
    }
    ~FifoReader() { finish(); }
    // Everything written, once the writer is done.
    const std::string& finish() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return bytes_;
    }

private:
    void collect() {
        char buffer[65536];
        for (;;) {
            const bool last = done_;
            const ssize_t got = fd_ < 0 ? 0 : ::read(fd_, buffer, sizeof buffer);
            if (got > 0) {
                bytes_.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (last) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    int fd_ = -1;
    std::atomic<bool> done_{false};
    std::string bytes_;
    std::thread thread_;
};

// Neither gone nor ended and waiting to be reaped.
bool running(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string all{std::istreambuf_iterator<char>(in), {}};
    const auto close = all.rfind(')');
    return close != std::string::npos && close + 2 < all.size() && all[close + 2] != 'Z' &&
           all[close + 2] != 'X';
}

class OutputFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_.path = folder_.path().parent_path();
        folder_.write("game.txt", kGame);
        folder_.write("demo.txt", kDemonstration);
        fs::create_directories(folder_ / "out");
        // A short day's trace for the graph command.
        const ProgramOutcome day =
            runProgram(launch({"simulate", "--machine-type", "1", "--setting", "6", "--machines",
                               "1", "--games", "300", "--trace", "{dir}/day.jsonl"},
                              ""));
        ASSERT_EQ(day.status, 0) << day.err;
    }

    std::string dir() const { return folder_.path().string(); }

    LaunchOptions launch(std::vector<std::string> arguments, const std::string& out,
                         const std::string& data = "data") const {
        for (std::string& word : arguments) {
            if (word == "{out}") word = out;
            for (auto at = word.find("{dir}"); at != std::string::npos; at = word.find("{dir}"))
                word.replace(at, 5, dir());
        }
        if (arguments.front() == "--headless") {
            arguments.insert(arguments.end(),
                             {"--data-dir", (folder_ / data).string(), "--clock", kClock});
        }
        LaunchOptions options;
        options.arguments = arguments;
        options.workingFolder = dir();
        return options;
    }
    LaunchOptions launch(const Command& c, const std::string& out,
                         const std::string& data = "data") const {
        return launch(c.arguments, out, data);
    }

    // The bytes the command writes to a regular file of its own.
    std::string regularOutput(const Command& c) const {
        const fs::path file = folder_ / "reference" / c.output;
        fs::create_directories(file.parent_path());
        const ProgramOutcome run = runProgram(launch(c, file.string(), "reference-data"));
        EXPECT_EQ(run.status, 0) << run.err;
        return readFile(file);
    }

    // Declared before the case's folder, so removed after it.
    testing::CaseParentFolder parent_;
    testing::TempFolder folder_{"outputs"};
};

// A FIFO, or a character device made in the test's folder, named as the output: it is written
// in place and stays what it was, nothing is left beside it. (Renamed over, it became a regular
// file and the reader got nothing.)
struct DeviceCase {
    const char* writer;
    bool characterDevice;  // else a FIFO
};

void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << c.writer << (c.characterDevice ? " to a character device" : " to a FIFO");
}

class DeviceTargetTest : public OutputFilesTest,
                         public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceTargetTest, StaysWhatItIsAndGetsTheBytes) {
    const Command& c = writer(GetParam().writer);
    const fs::path target = folder_ / "out" / c.output;
    if (GetParam().characterDevice) {
        // The null device's numbers, made here: the system's own /dev/null is never put at risk.
        if (::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "cannot make a device here: " << std::strerror(errno);
        const ProgramOutcome run = runProgram(launch(c, target.string()));
        EXPECT_EQ(run.status, 0) << run.err;
        struct stat status {};
        ASSERT_EQ(::lstat(target.c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
        EXPECT_EQ(status.st_rdev, makedev(1, 3));
    } else {
        ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
        FifoReader reader(target);
        const ProgramOutcome run = runProgram(launch(c, target.string()));
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string got = reader.finish();
        struct stat status {};
        ASSERT_EQ(::lstat(target.c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        EXPECT_EQ(got, regularOutput(c)) << "the FIFO's reader got other bytes";
    }
    EXPECT_EQ(namesIn(folder_ / "out"), std::vector<std::string>{c.output});
}

INSTANTIATE_TEST_SUITE_P(Targets, DeviceTargetTest,
                         ::testing::Values(DeviceCase{"screenshot", false},
                                           DeviceCase{"screenshot", true},
                                           DeviceCase{"audio", false}, DeviceCase{"audio", true},
                                           DeviceCase{"simulate_graph", false},
                                           DeviceCase{"graph", false}, DeviceCase{"graph", true},
                                           DeviceCase{"table", true}),
                         [](const auto& param_info) {
                             return std::string(param_info.param.writer) +
                                    (param_info.param.characterDevice ? "_device" : "_fifo");
                         });

// A symbolic link at the output's name is refused before anything is written (before the game,
// for a game's outputs); the link stays and the file it points to is untouched.
class LinkedTargetTest : public OutputFilesTest, public ::testing::WithParamInterface<Command> {};

TEST_P(LinkedTargetTest, IsRefusedAndItsFileKept) {
    const Command& c = GetParam();
    const fs::path victim = folder_ / "victim.txt";
    const fs::path link = folder_ / "out" / c.output;
    folder_.write("victim.txt", "not to be overwritten\n");
    fs::create_symlink(victim, link);
    const ProgramOutcome run = runProgram(launch(c, link.string()));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(link.string() + ": it is a symbolic link"), std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(victim), "not to be overwritten\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(namesIn(folder_ / "out"), std::vector<std::string>{c.output});
    // Nothing was played: the game's record was never saved.
    EXPECT_FALSE(fs::exists(folder_ / "data" / "VELCOIN.DAT"));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, LinkedTargetTest, ::testing::ValuesIn(everyWriter()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// An output that fills up: exit 2 with the output's path and the reason; the game still ends
// as it would have, saved.
struct FullCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
    std::optional<rlim_t> fileSizeLimit;
};

void PrintTo(const FullCase& c, std::ostream* out) {
    *out << c.name;
}

class FullOutputTest : public OutputFilesTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullOutputTest, IsExit2WithThePathAndTheReason) {
    LaunchOptions options = launch(GetParam().arguments, "");
    options.fileSizeLimit = GetParam().fileSizeLimit;
    const ProgramOutcome run = runProgram(options);
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal;
    EXPECT_EQ(run.status, 2) << run.err;
    std::string message = GetParam().message;
    if (const auto at = message.find("{dir}"); at != std::string::npos)
        message.replace(at, 5, dir());
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    if (GetParam().arguments.front() == "--headless") {
        EXPECT_EQ(readFile(folder_ / "data" / "VELCOIN.DAT").empty(), false) << "not saved";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FullOutputTest,
    ::testing::Values(
        FullCase{"record_on_dev_full",
                 {"--headless", "--script", "{dir}/game.txt", "--record", "/dev/full"},
                 "cannot write the session script /dev/full: No space left on device",
                 std::nullopt},
        // The record is the only file above 120 bytes: the saved record is 67.
        FullCase{"record_beyond_the_size_limit",
                 {"--headless", "--script", "{dir}/game.txt", "--record", "{dir}/out/r.txt"},
                 "cannot write the session script {dir}/out/r.txt: File too large",
                 120},
        FullCase{"simulate_trace_on_dev_full",
                 {"simulate", "--machine-type", "1", "--setting", "6", "--machines", "1", "--games",
                  "300", "--trace", "/dev/full"},
                 "cannot write the trace /dev/full: No space left on device",
                 std::nullopt}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A screenshot or a sound that cannot be written is refused before the menu: nothing is played,
// nothing saved.
struct UnwritableCase {
    const char* name;
    const char* option;
    const char* target;  // in the test's folder
    const char* reason;
    bool readOnlyFolder;  // "out" may not be written to
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableOutputTest : public OutputFilesTest,
                             public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableOutputTest, IsRefusedBeforeTheFirstGame) {
    const UnwritableCase& c = GetParam();
    fs::create_directories(folder_ / "out" / "folder.png");
    fs::create_directories(folder_ / "data");
    LaunchOptions options =
        launch({"--headless", "--script", "{dir}/game.txt", c.option, dir() + "/" + c.target}, "");
    if (c.readOnlyFolder) {
        if (::geteuid() == 0) {
            // Permissions do not bind root: the program runs as nobody, who owns the data folder
            // but not "out".
            constexpr uid_t kNobody = 65534;
            ASSERT_EQ(::chown((folder_ / "data").c_str(), kNobody, kNobody), 0);
            options.user = kNobody;
            options.group = kNobody;
        } else {
            fs::permissions(folder_ / "out", fs::perms(0555));
        }
    }
    const ProgramOutcome run = runProgram(options);
    fs::permissions(folder_ / "out", fs::perms(0755));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(dir() + "/" + c.target + ": " + c.reason), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder_ / "data" / "VELCOIN.DAT")) << "a game was played";
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, UnwritableOutputTest,
    ::testing::Values(UnwritableCase{"screenshot_in_a_missing_folder", "--screenshot",
                                     "missing/s.png", "No such file or directory", false},
                      UnwritableCase{"audio_in_a_missing_folder", "--audio-out", "missing/a.wav",
                                     "No such file or directory", false},
                      UnwritableCase{"screenshot_in_a_read_only_folder", "--screenshot",
                                     "out/s.png", "Permission denied", true},
                      UnwritableCase{"audio_in_a_read_only_folder", "--audio-out", "out/a.wav",
                                     "Permission denied", true},
                      UnwritableCase{"screenshot_a_folder", "--screenshot", "out/folder.png",
                                     "it is a folder", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// --record writes a session script: a new file, a device or FIFO as it is, an existing file only
// with --force; what it cannot write is named as the session script, not as the saved record.
struct SessionScriptCase {
    const char* name;
    const char* target;  // {dir} for the test's folder
    bool force;
    int status;
    std::string message;  // what standard error says, "" for nothing
    bool replaced;        // the old file in "out/r.txt" holds the new session
};

void PrintTo(const SessionScriptCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionScriptTest : public OutputFilesTest,
                          public ::testing::WithParamInterface<SessionScriptCase> {};

TEST_P(SessionScriptTest, IsWrittenOnlyWhereItMayBe) {
    const SessionScriptCase& c = GetParam();
    const std::string kept = "line 2\n# the player's own script\n";
    folder_.write("out/r.txt", kept);
    std::vector<std::string> arguments{"--headless", "--script", "{dir}/game.txt", "--record",
                                       c.target};
    if (c.force) arguments.push_back("--force");
    const ProgramOutcome run = runProgram(launch(arguments, ""));
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal;
    EXPECT_EQ(run.status, c.status) << run.err;
    std::string message = c.message;
    if (const auto at = message.find("{dir}"); at != std::string::npos)
        message.replace(at, 5, dir());
    if (message.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find("velmorantix: " + message + "\n"), std::string::npos) << run.err;
    }
    const std::string now = readFile(folder_ / "out" / "r.txt");
    if (c.replaced) {
        EXPECT_NE(now.find("\nclock " + std::string(kClock) + "\nline 3\n"), std::string::npos)
            << now;
    } else {
        EXPECT_EQ(now, kept);
    }
    // A refused run is refused before the menu: nothing is played, nothing saved.
    EXPECT_EQ(fs::exists(folder_ / "data" / "VELCOIN.DAT"), c.status == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SessionScriptTest,
    ::testing::Values(
        SessionScriptCase{"existing_file_is_kept", "{dir}/out/r.txt", false, 2,
                          "{dir}/out/r.txt exists; give --force to replace it", false},
        SessionScriptCase{"existing_file_with_force", "{dir}/out/r.txt", true, 0, "", true},
        SessionScriptCase{"new_file", "{dir}/out/new.txt", false, 0, "", false},
        SessionScriptCase{"character_device", "/dev/null", false, 0, "", false},
        SessionScriptCase{"standard_output", "/dev/stdout", false, 0, "", false},
        SessionScriptCase{"missing_folder", "{dir}/missing/r.txt", false, 2,
                          "cannot write the session script {dir}/missing/r.txt: No such file or "
                          "directory",
                          false},
        SessionScriptCase{"folder", "{dir}/out", true, 2,
                          "cannot write the session script {dir}/out: it is a folder", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// `simulate --trace` stopped by SIGTERM halfway: neither a partial trace under its name nor a
// temporary file is left.
TEST_F(OutputFilesTest, AStoppedSimulateTraceLeavesNothing) {
    LaunchOptions options =
        launch({"simulate", "--machine-type", "1", "--setting", "6", "--machines", "1", "--games",
                "1000000000", "--trace", "{dir}/out/long.jsonl"},
               "");
    // A bound on what a slow stop could write.
    options.fileSizeLimit = 256 << 20;
    RunningProgram program(options);
    ASSERT_EQ(program.startError(), 0);
    // The event: the program holds a file of the folder, and has written into it.
    const std::string out = (folder_ / "out").string() + "/";
    bool writing = false;
    const fs::path fds = "/proc/" + std::to_string(program.pid()) + "/fd";
    while (!writing && running(program.pid())) {
        std::error_code error;
        for (auto entry = fs::directory_iterator(fds, error);
             !error && entry != fs::directory_iterator(); entry.increment(error)) {
            const std::string to = fs::read_symlink(entry->path(), error).string();
            struct stat status {};
            if (to.starts_with(out) && ::stat(entry->path().c_str(), &status) == 0 &&
                status.st_size > 0)
                writing = true;
        }
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(writing) << "the trace was never written";
    ASSERT_EQ(::kill(program.pid(), SIGTERM), 0);
    const ProgramOutcome outcome = program.wait();
    EXPECT_EQ(outcome.signal, SIGTERM) << outcome.err;
    EXPECT_EQ(namesIn(folder_ / "out"), std::vector<std::string>{});
}

// The trace sent to a pipe whose reader has gone (`--trace /dev/stdout | head -c 10`): the game
// plays to its end and is saved as without the pipe, then exit 2 naming the pipe's failure.
TEST_F(OutputFilesTest, AReaderGoneFromThePipeIsExit2WithTheGameSaved) {
    // Medals enough for the whole demonstration.
    const std::string rich = testing::recordBytes({30000, 0, 9, 9, 0, 0, 0, 6, 0, 0, 0, 3, 0});
    for (const char* data : {"data", "reference-data"}) {
        fs::create_directories(folder_ / data);
        folder_.write(std::string(data) + "/VELCOIN.DAT", rich);
    }
    const std::vector<std::string> arguments = {"--headless", "--script", "{dir}/demo.txt"};
    std::vector<std::string> reference = arguments;
    reference.insert(reference.end(), {"--trace", "{dir}/out/t.jsonl"});
    const ProgramOutcome normal = runProgram(launch(reference, "", "reference-data"));
    ASSERT_EQ(normal.status, 0) << normal.err;
    // More than a pipe holds, so the writer meets the closed end whenever it closes.
    ASSERT_GT(readFile(folder_ / "out" / "t.jsonl").size(), 200'000u);

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::vector<std::string> piped = arguments;
    piped.insert(piped.end(), {"--trace", "/dev/stdout"});
    LaunchOptions options = launch(piped, "");
    options.standardOutput = "/proc/self/fd/" + std::to_string(ends[1]);
    RunningProgram program(options);
    ::close(ends[1]);
    char head[10];
    ASSERT_EQ(::read(ends[0], head, sizeof head), static_cast<ssize_t>(sizeof head));
    ::close(ends[0]);
    const ProgramOutcome outcome = program.wait();
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("cannot write the trace /dev/stdout: Broken pipe"),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(readFile(folder_ / "reference-data" / "VELCOIN.DAT"), rich);
    EXPECT_EQ(readFile(folder_ / "data" / "VELCOIN.DAT"),
              readFile(folder_ / "reference-data" / "VELCOIN.DAT"));
}

}  // namespace
}  // namespace velmo
