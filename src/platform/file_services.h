// Sequential text files on channels 1 and 2, in the data folder: the saved record and the bonus
// log live here. Failures are the game's file faults (ERR=53, 61, 62, and 6 for a number too big),
// each naming the file and the operating system's reason for stderr.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmo {

// Why a bonus log with a second name (a hard link) is refused.
inline constexpr const char* kSecondNameReason =
    "it has another name (a hard link), and emptying the log at start would empty that file "
    "too; remove the other name or make it a copy";

enum class FileMode {
    read,     // an existing file, from its start
    write,    // creates the file or empties it; every line is appended whole
    replace,  // like write, but the old content stays until the new one is complete and closed
};

class FileServices {
public:
    static constexpr int kChannels = 2;
    // A record is 13 lines of at most 9 bytes. Reading stops after this many bytes, so a huge or
    // endless file (a link to /dev/zero, a sparse file of gigabytes) reads as a record ending
    // there.
    static constexpr std::size_t kReadLimit = 64 * 1024;
    // Disk space set aside for the next save's temporary record at start-up: one block, far
    // more than a record needs.
    static constexpr off_t kReservedBytes = 4096;
    // Locked after the folder itself (whose lock cannot be deleted from under the program), so
    // that earlier versions, which lock only this file, are refused too.
    static constexpr const char* kLockFile = ".velmorantix.lock";

    // Opens the folder once; every file is then reached through it, so the folder's path
    // length does not matter to the files' names.
    explicit FileServices(std::filesystem::path dataFolder);
    ~FileServices();
    FileServices(const FileServices&) = delete;
    FileServices& operator=(const FileServices&) = delete;

    // Start-up's checks, before anything is played: takes the folder's lock (on the folder
    // itself, then on kLockFile) for as long as this lives, removes what earlier saves that were
    // killed left of `record`'s temporary files, checks that `record` and `log` are regular files
    // (or absent) and that `log`, which is emptied, has no second name, and creates the temporary
    // file of the next save of `record` with its space reserved. "" when the saves can work;
    // else the line to print, e.g. "cannot save /path/VELCOIN.DAT: Permission denied". `busy`
    // is set when another program holds the lock.
    [[nodiscard]] std::string claimFolder(std::string_view record, std::string_view log, bool& busy);

    void openFile(std::string_view name, int channel, FileMode mode);
    // numberString(n), one space, CR LF.
    void writeNumber(int channel, int number);
    // The text's bytes and CR LF.
    void writeLine(int channel, std::string_view text);
    // Skips spaces and line ends, reads up to the next space, comma, line end or end of file and
    // converts to a 16-bit integer.
    std::int16_t readNumber(int channel);
    // Closes every open file; a file opened to replace another takes its place now.
    void closeAll();
    // Closes one channel's file alone, as closeAll() would.
    void close(int channel);
    // Whether the data folder holds a file (or anything else) of that name.
    bool exists(std::string_view name) const;

    const std::filesystem::path& dataFolder() const { return folder_; }

private:
    struct Channel {
        FileMode mode = FileMode::read;
        bool open = false;
        int fd = -1;
        std::string name;
        std::string content;  // read mode: the file, up to kReadLimit
        std::size_t readAt = 0;
        std::string temporary;  // replace mode: where the new content is written
    };
    struct Reservation {
        int fd = -1;
        std::string target;
        std::string temporary;
    };

    Channel& channel(int number);
    void openForReading(Channel& file);
    void openForWriting(Channel& file);
    void openForReplacing(Channel& file);
    void writeBytes(Channel& file, std::string_view bytes);
    void cutPartOfLine(const Channel& file, std::size_t written) const;
    void closeChannel(Channel& file);
    void abandon(Channel& file);
    // A new temporary file beside `target`, created with the umask's mode and its space
    // reserved; 0 or the errno of the failure.
    int createTemporary(std::string_view target, int& fd, std::string& temporary) const;
    // The same kept as the next save's.
    int reserve(std::string_view target);
    void dropReservation();
    void removeLeftovers(std::string_view target);
    // "" when the folder is this program's; else the line to print.
    [[nodiscard]] std::string lockFolder(const std::string& cannotSave, bool& busy);
    std::string pathOf(std::string_view name) const;
    [[noreturn]] void readFault(const Channel& file, int error) const;

    std::filesystem::path folder_;
    int folderFd_ = -1;
    int folderError_ = 0;
    int lockFd_ = -1;
    Reservation reservation_;
    // Set by a save that used the reservation: the next file opened makes a new one first.
    bool reserveAgain_ = false;
    std::array<Channel, kChannels + 1> channels_;
};

}  // namespace velmo
