// Every file the program writes for its user (trace, record, screenshot, sound, graph, table) goes
// through one writer. A regular file is written under a temporary file of its own in the target's
// folder, nameless where the system allows it, and takes its name only when it is complete and
// synced, so a run that fails or is stopped leaves no half file. A device, FIFO, terminal or the
// program's own standard output is written directly; a symbolic link, a folder or a block device
// is refused. Every write, the sync and the close are checked.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace velmo {

// What the finished file's name may be put over.
enum class OutputPlace {
    replace,  // a missing name or a regular file, replaced whole
    fresh,    // a missing name only: a file that took the name meanwhile is kept
};

// How a regular file is held until it is complete.
enum class TemporaryForm {
    best,   // nameless where the file system has such files (O_TMPFILE), else named
    named,  // under a name of its own, as on a file system without nameless files
};

class OutputFile final : public std::streambuf {
public:
    OutputFile() = default;
    explicit OutputFile(TemporaryForm form) : form_(form) {}
    // A file never closed is dropped: its temporary file goes, its name is left as it was.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Makes ready to write `path`: "" when it can be written, else the reason, such as "it is a
    // symbolic link; name the file itself" or "Permission denied". Nothing is written yet.
    [[nodiscard]] std::string open(const std::string& path, OutputPlace place = OutputPlace::replace);
    bool isOpen() const { return fd_ >= 0; }
    // Written straight to its target (a device, FIFO, terminal or standard stream).
    bool direct() const { return direct_; }
    const std::string& path() const { return path_; }

    // Appends bytes; false once anything has failed.
    bool write(const void* bytes, std::size_t size);
    // Overwrites bytes already written, from the file's start; only a file written under its
    // temporary name can be (else ESPIPE).
    bool writeAt(off_t offset, const void* bytes, std::size_t size);
    // Whether a write has failed; the reason comes from close().
    bool failed() const { return error_ != 0; }

    // Writes what is left, syncs and gives the file its name: "" when all of it arrived, else
    // the reason (the file is then dropped).
    [[nodiscard]] std::string close();
    // Drops the file unfinished: its temporary file is removed, its name left as it was.
    void discard();

    std::ostream& stream() { return stream_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    [[nodiscard]] std::string openDirect(int kind);
    [[nodiscard]] std::string openTemporary(const struct stat* old);
    bool flushBuffer();
    int putInPlace();
    int linkTemporary(std::string& name);
    std::string reasonOf(int error) const;
    void release();

    [[maybe_unused]] TemporaryForm form_ = TemporaryForm::best;  // not on the page
    std::string path_;
    std::string name_;  // the file's name in its folder
    OutputPlace place_ = OutputPlace::replace;
    int folderFd_ = -1;
    int fd_ = -1;
    bool direct_ = false;
    bool nameless_ = false;  // an O_TMPFILE file, named only when complete
    std::string temporary_;  // the temporary file's name in the folder, when it has one
    int slot_ = -1;          // its place among the names a fatal signal removes
    int error_ = 0;
    char buffer_[8192];
    std::ostream stream_{this};
};

// For a signal handler of a command that ends at SIGINT or SIGTERM: removes the temporary files
// of the outputs not yet finished. Safe inside a signal handler.
void removeUnfinishedOutputs();

// For an output stream of the program's own, such as standard output: flushes it and gives the
// message naming `what` when anything written to it was lost, else "".
[[nodiscard]] std::string checkWritten(std::ostream& out, const std::string& what);

}  // namespace velmo
