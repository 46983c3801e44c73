// The script of a run: lines typed at prompts, keys arriving at given passes, and the time of day
// the run starts at. It is read as it is played, a line at a time, so that a script of any size
// takes the same small memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/day_clock.h"

namespace velmo {

// The longest script line read; a longer one is an error, never a line held whole.
inline constexpr std::size_t kMaxScriptLine = 4096;
// A script that cannot be read twice (a pipe) is held in memory, up to this size.
inline constexpr std::size_t kMaxPipedScript = 16 * 1024 * 1024;

// A script's bytes, read at any offset: a file on its descriptor, or a text in memory.
class ScriptSource {
public:
    // The file at `path`; nothing, with `problem` set, when it cannot be read.
    static std::shared_ptr<const ScriptSource> open(const std::string& path, std::string& problem);
    static std::shared_ptr<const ScriptSource> fromText(std::string text);
    ~ScriptSource();
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    // Up to `size` bytes from `offset`: the count read (0 at the end), or -1 with errno.
    ssize_t readAt(std::uint64_t offset, char* out, std::size_t size) const;

private:
    ScriptSource() = default;
    int fd_ = -1;
    std::string text_;
};

struct ScriptCommand {
    bool typed = false;  // "line TEXT": true; "key P K" and "clock": false
    bool clock = false;  // "clock HH:MM:SS.hh"
    TimeOfDay time;      // for a clock
    std::string text;    // the line typed, or the key
    long long pass = 0;  // for a key
};

// The commands of a script in file order, blank lines and comments skipped.
class ScriptCursor {
public:
    explicit ScriptCursor(std::shared_ptr<const ScriptSource> source);

    // The next command; nothing at the end, or with `error` set for a bad one: naming the line
    // ("script line N: ..."), or the reason the text could not be read.
    std::optional<ScriptCommand> next(std::string& error);
    // The number of the last line read, from 1.
    long long lineNumber() const { return number_; }

private:
    // The next line without its line end; false at the end of the text or with `error` set.
    bool readLine(std::string& line, std::string& error);

    std::shared_ptr<const ScriptSource> source_;
    std::uint64_t offset_ = 0;
    long long number_ = 0;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t have_ = 0;
};

// Reads the whole script once: every line good and the keys in the order of their passes. ""
// when it is, else the error naming the line.
// `clock`, when given, gets the time of the script's clock line (its last one), if it has one.
[[nodiscard]] std::string checkScript(std::shared_ptr<const ScriptSource> source,
                        std::optional<TimeOfDay>* clock = nullptr);

// The script as a run plays it: its lines and its keys each read from their own place in it.
// Without a source it has no line and no key.
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::shared_ptr<const ScriptSource> source);

    // The text of the next "line" command.
    std::optional<std::string> nextLine();
    // Gives `put` every key scripted for passes up to `pass`, in script order.
    void keysUpTo(long long pass, const std::function<void(const std::string&)>& put);
    // The pass of the next key not yet given.
    std::optional<long long> nextKeyPass();
    // How many passes after `pass`, at most `most`, have no key scripted.
    long long keylessPassesAfter(long long pass, long long most);
    // The time of day the script starts the run at, as checkScript found it.
    const std::optional<TimeOfDay>& clock() const { return clock_; }
    void setClock(std::optional<TimeOfDay> clock) { clock_ = clock; }

private:
    std::optional<ScriptCursor> lines_;
    std::optional<ScriptCursor> keys_;
    std::optional<ScriptCommand> pendingKey_;
    bool keysDone_ = false;
    std::optional<TimeOfDay> clock_;
};

// A whole script in memory, for the tests and the fuzzer.
struct Script {
    std::deque<std::string> lines;                       // typed at the prompts, in order
    std::map<long long, std::vector<std::string>> keys;  // by pass, in script order
    std::optional<TimeOfDay> clock;                      // the time of day at the start
};

struct ParsedScript {
    Script script;
    std::string error;  // empty when every line is good; else names the line
};

ParsedScript parseScript(std::string_view text);

}  // namespace velmo
