// Runs velmorantix as a child process for the tests that need more than a shell: its standard
// error read through a pipe, a file-size limit, another user, or a SIGKILL at a chosen moment.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmo {

struct LaunchOptions {
    std::vector<std::string> arguments;   // after the program's name
    std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE, in bytes
    std::optional<rlim_t> memoryLimit;    // RLIMIT_AS, in bytes
    // The whole environment instead of the test's own.
    std::optional<std::vector<std::string>> environment;
    std::string workingFolder;  // the test's own when empty
    std::string standardOutput = "/dev/null";
    // Run as this user and group instead (the test process must be root to switch).
    std::optional<uid_t> user;
    std::optional<gid_t> group;
};

struct ProgramOutcome {
    bool exited = false;  // else it was ended by `signal`
    int status = -1;
    int signal = 0;
    std::string err;
};

// The program started when this is made; reaped (killed first if need be) when it goes.
class RunningProgram {
public:
    explicit RunningProgram(const LaunchOptions& options) {
        std::vector<std::string> words{VELMO_BINARY};
        words.insert(words.end(), options.arguments.begin(), options.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables =
            options.environment.value_or(std::vector<std::string>{});
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);

        int err[2];
        int execFailure[2];
        if (::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(execFailure, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        const int devNull = ::open(options.standardOutput.c_str(), O_WRONLY | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            // Only calls that are safe between fork and exec.
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            ::sigaction(SIGXFSZ, &byDefault, nullptr);  // the program must see to it itself
            if (options.fileSizeLimit) {
                const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (options.memoryLimit) {
                const rlimit limit{*options.memoryLimit, *options.memoryLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) {
                reportExecFailure(execFailure[1]);
            }
            if (options.user) {
                if (::setgroups(0, nullptr) != 0 ||
                    ::setgid(options.group.value_or(*options.user)) != 0 ||
                    ::setuid(*options.user) != 0) {
                    reportExecFailure(execFailure[1]);
                }
            }
            if (options.environment)
                ::execve(argv[0], argv.data(), envp.data());
            else
                ::execv(argv[0], argv.data());
            reportExecFailure(execFailure[1]);
        }
        ::close(devNull);
        ::close(err[1]);
        ::close(execFailure[1]);
        err_ = err[0];
        int childErrno = 0;
        startError_ = ::read(execFailure[0], &childErrno, sizeof childErrno) > 0 ? childErrno : 0;
        ::close(execFailure[0]);
    }
    ~RunningProgram() {
        if (pid_ > 0) {
            kill();
            wait();
        }
        if (err_ >= 0) ::close(err_);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The errno of a program that could not be started (or could not change user), else 0.
    int startError() const { return startError_; }
    pid_t pid() const { return pid_; }
    void kill() const { ::kill(pid_, SIGKILL); }

    // Reads standard error to its end, then reaps the program.
    ProgramOutcome wait() {
        ProgramOutcome outcome;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(err_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            outcome.err.append(buffer, static_cast<std::size_t>(n));
        }
        int raw = 0;
        while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        outcome.exited = WIFEXITED(raw);
        outcome.status = outcome.exited ? WEXITSTATUS(raw) : -1;
        outcome.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        return outcome;
    }

private:
    [[noreturn]] static void reportExecFailure(int pipe) {
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(pipe, &error, sizeof error);
        ::_exit(127);
    }

    pid_t pid_ = -1;
    int err_ = -1;
    int startError_ = 0;
};

inline ProgramOutcome runProgram(const LaunchOptions& options) {
    RunningProgram program(options);
    return program.wait();
}

}  // namespace velmo
