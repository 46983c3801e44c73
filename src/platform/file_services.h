// Sequential text files on channels 1 and 2, in the data folder: the saved record and the bonus
// log live here. Failures are the game's file faults (ERR=53, 61, 62, and 6 for a number too big).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmo {

enum class FileMode {
    read,     // an existing file, from its start
    write,    // creates the file or empties it
    replace,  // like write, but the old content stays until the new one is complete and closed
};

class FileServices {
public:
    static constexpr int kChannels = 2;

    explicit FileServices(std::filesystem::path dataFolder);
    ~FileServices();
    FileServices(const FileServices&) = delete;
    FileServices& operator=(const FileServices&) = delete;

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
    // Whether the data folder holds a file of that name.
    bool exists(std::string_view name) const;

    const std::filesystem::path& dataFolder() const { return folder_; }

private:
    struct Channel {
        FileMode mode = FileMode::read;
        bool open = false;
        int fd = -1;
        std::string content;  // read mode: the whole file
        std::size_t readAt = 0;
        std::filesystem::path target;     // replace mode: the file to take the place of
        std::filesystem::path temporary;  // replace mode: where the new content is written
    };

    Channel& channel(int number);
    void writeBytes(Channel& file, std::string_view bytes);
    void closeChannel(Channel& file);
    void abandon(Channel& file);

    std::filesystem::path folder_;
    std::array<Channel, kChannels + 1> channels_;
};

}  // namespace velmo
