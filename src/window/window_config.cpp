// Reading and writing the settings file.
#include "window/window_config.h"

#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <sstream>

#include "platform/bounded_input.h"
#include "platform/shown_text.h"

namespace velmo {
namespace {

// Reads "name = value" lines into WindowSettings and writes the file back with its other lines
// kept. parse() stores each line in lines_ and passes its value to a key or pad binding or to a
// reader from the table; bad values become warnings, not failures. set() changes lines_ alone, not
// the settings already read. save() writes the joined lines through a temporary file, and only
// when they differ from the text that was parsed.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// A settings file is a few hundred bytes; these bounds leave room for any number of comments
// and bindings, and keep a link to /dev/zero or a huge file from being read at all.
constexpr InputBounds kSettingsBounds{4096, 64 * 1024};

// The comment put beside a line the game could not use when the file is written back; a line
// that carries it is not warned about again.
constexpr std::string_view kUnusedMark = "# not used by velmorantix: ";

// A line without the comment the game put beside it.
std::string_view withoutMark(std::string_view line) {
    const auto at = line.find(kUnusedMark);
    return at == std::string_view::npos ? line : line.substr(0, at);
}

// A line's name and value; false for a blank line or a comment.
bool splitLine(const std::string& line, std::string& name, std::string& value) {
    const std::string text = trimmed(line);
    // Only a leading # makes a comment: "scale = 2 # big" has the value "2 # big", which is
    // refused.
    if (text.empty() || text.front() == '#') return false;
    // The first equals sign splits the line, so a value may contain others. Without one, the whole
    // text is the name and the value is empty.
    const auto equals = text.find('=');
    name = trimmed(text.substr(0, equals));
    value = equals == std::string::npos ? "" : trimmed(text.substr(equals + 1));
    return true;
}

// A binding's problem, or "" when `name` was bound; nullopt when it is no binding.
std::optional<std::string> bindLine(WindowSettings& s, const std::string& name,
                                    const std::string& value) {
    if (name.starts_with("key.")) return s.bindings.bindKeys(name.substr(4), value);
    if (name.starts_with("pad.")) return s.bindings.bindButtons(name.substr(4), value);
    return std::nullopt;
}

}  // namespace

std::filesystem::path ConfigFile::defaultPath() {
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME. With neither usable the path is
    // empty, and read() and save() then do nothing.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / "velmorantix" / "velmorantix.conf";
}

ConfigFile ConfigFile::parse(std::string_view text, const std::string& fileName,
                             std::vector<std::string>& warnings) {
    ConfigFile file;
    file.original_ = std::string(text);
    std::istringstream in(file.original_);
    std::vector<std::string> unknown;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        file.lines_.push_back(line);
        const bool marked = withoutMark(line).size() != line.size();
        std::string name, value;
        if (!splitLine(std::string(withoutMark(line)), name, value)) continue;
        const std::string where = shownText(fileName) + ":" + std::to_string(number) + ": ";
        // Said once: the line is marked when the file is written back, and not said again.
        const auto unused = [&](const std::string& said, const std::string& why) {
            if (marked) return;
            warnings.push_back(where + said);
            file.unused_[file.lines_.size() - 1] = why;
        };
        if (const auto bound = bindLine(file.settings_, name, value)) {
            if (!bound->empty())
                unused(shownText(name) + ": " + shownText(*bound) + "; not bound", *bound);
            continue;
        }
        const PlayerSetting* setting = settingOfKey(name);
        if (!setting) {
            if (std::find(unknown.begin(), unknown.end(), name) == unknown.end()) {
                unknown.push_back(name);
                unused("unknown setting '" + shownText(name) + "' (kept in the file)",
                       "unknown setting");
            } else if (!marked) {
                file.unused_[file.lines_.size() - 1] = "unknown setting";
            }
            continue;
        }
        if (readSetting(*setting, file.settings_, value)) {
            file.settings_.keysGiven.push_back(name);
        } else {
            unused(shownText(name) + " wants " + wantedValue(*setting) + ", not '" +
                       shownText(value) + "'; the default is used",
                   "wants " + wantedValue(*setting));
        }
    }
    return file;
}

ConfigFile ConfigFile::read(const std::filesystem::path& path, std::vector<std::string>& warnings) {
    if (path.empty()) return {};
    BoundedInput input(path.string(), kSettingsBounds);
    if (input.missing()) return {};
    std::string text{std::istreambuf_iterator<char>(input.stream()), {}};
    const std::string& why = input.openError().empty() ? input.failure() : input.openError();
    if (!why.empty()) {
        // Not read, so not written back either: the player's file stays as it is.
        warnings.push_back("cannot read the settings file " + shownText(path.string()) + ": " +
                           why + "; the defaults are used and the file is left as it is");
        ConfigFile unread;
        unread.unread_ = true;
        return unread;
    }
    return parse(text, path.string(), warnings);
}

void ConfigFile::set(std::string_view name, const std::string& value) {
    const std::string line = std::string(name) + " = " + value;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string oldName, oldValue;
        if (splitLine(std::string(withoutMark(lines_[i])), oldName, oldValue) && oldName == name) {
            lines_[i] = line;
            unused_.erase(i);
            return;
        }
    }
    lines_.push_back(line);
}

std::string ConfigFile::text(bool markUnused) const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (const auto why = unused_.find(i); markUnused && why != unused_.end())
            out += "  " + std::string(kUnusedMark) + shownText(why->second);
        out += "\n";
    }
    return out;
}

std::string ConfigFile::save(const std::filesystem::path& path) const {
    if (text(false) == original_ || path.empty() || unread_) return "";
    const std::string bytes = text();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return "cannot make " + path.parent_path().string() + ": " + error.message();
    std::string temporary = (path.parent_path() / ".velmorantix.conf.XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return "cannot write in " + path.parent_path().string();
    bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (written) std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return "cannot write " + path.string();
    }
    return "";
}

}  // namespace velmo
