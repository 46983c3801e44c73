// Script reading: a line at a time from the script's descriptor, each command parsed as read.
#include "session/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/shown_text.h"

namespace velmo {
namespace {

// Turns a script's bytes into commands in layers: ScriptSource gives bytes at an offset,
// ScriptCursor cuts them into lines and parses them, and ScriptPlayer hands out typed lines and
// keys through two cursors. Each cursor keeps its own offset into the shared source, so reading
// lines does not move the keys. ScriptPlayer drops any error it meets and treats it as the end, so
// checkScript should go over the source first, as parseScript has it do.
constexpr std::size_t kReadSize = 64 * 1024;

// The whole text must be the number: "12x" stops early and fails the pointer test, and a number
// too large sets the error code. `pass` may have changed even when the result is false, as with
// "0".
bool parsePass(std::string_view text, long long& pass) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), pass);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && pass >= 1;
}

// "P K": a pass from 1 up, one space, exactly one character.
bool parseKey(std::string_view rest, long long& pass, std::string& key) {
    // Only the first space divides the two, so the key may itself be a space: "5" and two spaces
    // is pass 5 with a space as its key.
    const auto space = rest.find(' ');
    if (space == std::string_view::npos || !parsePass(rest.substr(0, space), pass)) return false;
    const std::string_view character = rest.substr(space + 1);
    if (character.size() != 1) return false;
    key = std::string(character);
    return true;
}

std::string lineName(long long number) {
    return "script line " + std::to_string(number);
}

// A script from a pipe cannot be read again from its start: it is held, up to a limit.
std::string readWhole(int fd, std::string& problem) {
    std::string text;
    char buffer[kReadSize];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::strerror(errno);
            return {};
        }
        if (got == 0) return text;
        // Tested before the append, so the text held never passes the limit; a script of exactly
        // the limit is accepted.
        if (text.size() + static_cast<std::size_t>(got) > kMaxPipedScript) {
            problem = "a script read from a pipe is at most 16 MiB; put it in a file";
            return {};
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::shared_ptr<const ScriptSource> ScriptSource::open(const std::string& path,
                                                       std::string& problem) {
    std::shared_ptr<ScriptSource> source(new ScriptSource);
    // Returning null lets go of `source`, whose destructor closes a descriptor still open.
    const auto failed = [&](const std::string& reason) {
        problem = "cannot read the script " + shownText(path) + ": " + reason;
        return nullptr;
    };
    source->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source->fd_ < 0) return failed(std::strerror(errno));
    struct stat status {};
    if (::fstat(source->fd_, &status) != 0) return failed(std::strerror(errno));
    // Opening a directory for reading succeeds, so it has to be refused here.
    if (S_ISDIR(status.st_mode)) return failed(std::strerror(EISDIR));
    // Seeking by 0 moves nothing and only asks whether the descriptor can seek. Without that pread
    // would fail, so the text is held in memory instead.
    if (!S_ISREG(status.st_mode) && ::lseek(source->fd_, 0, SEEK_CUR) < 0) {
        std::string reason;
        source->text_ = readWhole(source->fd_, reason);
        ::close(source->fd_);
        // From here -1 sends readAt to the held text and keeps the destructor from closing the
        // descriptor again.
        source->fd_ = -1;
        if (!reason.empty()) return failed(reason);
    }
    return source;
}

std::shared_ptr<const ScriptSource> ScriptSource::fromText(std::string text) {
    std::shared_ptr<ScriptSource> source(new ScriptSource);
    source->text_ = std::move(text);
    return source;
}

ScriptSource::~ScriptSource() {
    if (fd_ >= 0) ::close(fd_);
}

// May give fewer bytes than asked before the end. pread leaves the descriptor's position alone,
// which lets several cursors share one source.
ssize_t ScriptSource::readAt(std::uint64_t offset, char* out, std::size_t size) const {
    if (fd_ < 0) {
        // This test must come before the subtraction below, which is unsigned and would wrap for
        // an offset past the end.
        if (offset >= text_.size()) return 0;
        const std::size_t count = std::min<std::size_t>(size, text_.size() - offset);
        std::memcpy(out, text_.data() + offset, count);
        return static_cast<ssize_t>(count);
    }
    for (;;) {
        const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

ScriptCursor::ScriptCursor(std::shared_ptr<const ScriptSource> source)
    : source_(std::move(source)), buffer_(kReadSize) {}

// The bytes from at_ up to have_ are read but not yet used, and offset_ is where the next block
// starts. A line that crosses blocks is put together over several rounds of the loop.
bool ScriptCursor::readLine(std::string& line, std::string& error) {
    line.clear();
    bool any = false;
    for (;;) {
        if (at_ == have_) {
            const ssize_t got = source_->readAt(offset_, buffer_.data(), buffer_.size());
            if (got < 0) {
                error = std::strerror(errno);
                return false;
            }
            if (got == 0) {
                // A last line without a newline still counts as a line; a newline at the very end
                // adds no empty one.
                if (any) ++number_;
                return any;
            }
            offset_ += static_cast<std::uint64_t>(got);
            at_ = 0;
            have_ = static_cast<std::size_t>(got);
        }
        any = true;
        const char* start = buffer_.data() + at_;
        const char* end = buffer_.data() + have_;
        const char* newline = std::find(start, end, '\n');
        line.append(start, newline);
        // Steps over the newline when there is one: with "ab\ncd" in the buffer, at_ goes from 0
        // to 3.
        at_ = static_cast<std::size_t>(newline - buffer_.data()) + (newline < end ? 1 : 0);
        // Tested after each piece, so an endless line grows by at most one block past the limit.
        // The line is not counted yet, hence number_ + 1.
        if (line.size() > kMaxScriptLine) {
            error = lineName(number_ + 1) + " is longer than " + std::to_string(kMaxScriptLine) +
                    " characters";
            return false;
        }
        if (newline < end) {
            ++number_;
            return true;
        }
    }
}

std::optional<ScriptCommand> ScriptCursor::next(std::string& error) {
    std::string text;
    while (readLine(text, error)) {
        std::string_view line = text;
        // Takes the carriage return off lines that end in CR LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        ScriptCommand command;
        if (line == "line") {
            command.typed = true;
        } else if (line.starts_with("line ")) {
            command.typed = true;
            // Whatever follows the one space is kept as it is, further spaces included.
            command.text = std::string(line.substr(5));
        } else if (line.starts_with("key ")) {
            if (!parseKey(line.substr(4), command.pass, command.text)) {
                error = lineName(number_) + ": '" + shownText(line) +
                        "': a key is written 'key PASS K' with PASS from 1 and K one character";
                return std::nullopt;
            }
        } else if (line.starts_with("clock ")) {
            const auto time = parseTimeOfDay(line.substr(6));
            if (!time) {
                error = lineName(number_) + ": '" + shownText(line) +
                        "': a clock is written 'clock HH:MM:SS.hh', a time of day";
                return std::nullopt;
            }
            command.clock = true;
            command.time = *time;
        } else {
            error = lineName(number_) + ": unknown command '" + shownText(line) +
                    "' (expected 'line TEXT', 'key PASS K' or 'clock HH:MM:SS.hh')";
            return std::nullopt;
        }
        return command;
    }
    // Reached at the end of the text and on a read error alike; `error` tells them apart.
    return std::nullopt;
}

std::string checkScript(std::shared_ptr<const ScriptSource> source,
                        std::optional<TimeOfDay>* clock) {
    ScriptCursor cursor(std::move(source));
    std::string error;
    // Passes start at 1, so the first key always passes the order test. Equal passes are allowed:
    // several keys may share one.
    long long lastPass = 0;
    while (const auto command = cursor.next(error)) {
        if (command->clock && clock) *clock = command->time;
        if (command->typed || command->clock) continue;
        // Read as it is played, the script cannot go back to an earlier pass.
        if (command->pass < lastPass) {
            return lineName(cursor.lineNumber()) + ": 'key " + std::to_string(command->pass) + " " +
                   shownText(command->text) + "' comes after a key for pass " +
                   std::to_string(lastPass) + "; keys go in the order of their passes";
        }
        lastPass = command->pass;
    }
    return error;
}

ScriptPlayer::ScriptPlayer(std::shared_ptr<const ScriptSource> source)
    : lines_(std::in_place, source), keys_(std::in_place, source) {}

std::optional<std::string> ScriptPlayer::nextLine() {
    if (!lines_) return std::nullopt;
    std::string error;
    // Skips keys and clocks, which this cursor reads past on its way to the next typed line.
    while (const auto command = lines_->next(error)) {
        if (command->typed) return command->text;
    }
    // Frees the cursor with its buffer; later calls return at once.
    lines_.reset();
    return std::nullopt;
}

std::optional<long long> ScriptPlayer::nextKeyPass() {
    // The key found waits in pendingKey_ until keysUpTo gives it out, so asking again neither
    // reads on nor loses it. keysDone_ stops further reads after the end.
    if (!pendingKey_ && keys_ && !keysDone_) {
        std::string error;
        while (const auto command = keys_->next(error)) {
            if (!command->typed && !command->clock) {
                pendingKey_ = command;
                break;
            }
        }
        if (!pendingKey_) keysDone_ = true;
    }
    return pendingKey_ ? std::optional<long long>(pendingKey_->pass) : std::nullopt;
}

long long ScriptPlayer::keylessPassesAfter(long long pass, long long most) {
    const std::optional<long long> next = nextKeyPass();
    if (!next) return std::max(most, 0LL);
    // With pass 10, a next key at 15 and most 100, the answer is 4: passes 11 to 14. A key already
    // due gives 0, and a negative `most` counts as 0, which also keeps clamp's bounds in order.
    return std::clamp(*next - pass - 1, 0LL, std::max(most, 0LL));
}

void ScriptPlayer::keysUpTo(long long pass, const std::function<void(const std::string&)>& put) {
    while (const auto due = nextKeyPass()) {
        if (*due > pass) return;
        // The key is given before it is cleared, as `put` gets a reference to its text.
        put(pendingKey_->text);
        pendingKey_.reset();
    }
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript parsed;
    const auto source = ScriptSource::fromText(std::string(text));
    parsed.error = checkScript(source, &parsed.script.clock);
    if (!parsed.error.empty()) return parsed;
    ScriptPlayer player(source);
    while (auto line = player.nextLine()) parsed.script.lines.push_back(std::move(*line));
    // Each round takes all keys of one pass, since checkScript has proved their order: keys at 3,
    // 3 and 5 take two rounds.
    while (const auto pass = player.nextKeyPass()) {
        player.keysUpTo(*pass,
                        [&](const std::string& key) { parsed.script.keys[*pass].push_back(key); });
    }
    return parsed;
}

}  // namespace velmo
