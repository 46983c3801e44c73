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

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// A settings file is a few hundred bytes; these bounds leave room for any number of comments
// and bindings, and keep a link to /dev/zero or a huge file from being read at all.
constexpr InputBounds kSettingsBounds{4096, 64 * 1024};

// A line's name and value; false for a blank line or a comment.
bool splitLine(const std::string& line, std::string& name, std::string& value) {
    const std::string text = trimmed(line);
    if (text.empty() || text.front() == '#') return false;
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
        std::string name, value;
        if (!splitLine(line, name, value)) continue;
        const std::string where = shownText(fileName) + ":" + std::to_string(number) + ": ";
        if (const auto bound = bindLine(file.settings_, name, value)) {
            if (!bound->empty())
                warnings.push_back(where + shownText(name) + ": " + shownText(*bound) +
                                   "; not bound");
            continue;
        }
        const PlayerSetting* setting = settingOfKey(name);
        if (!setting) {
            if (std::find(unknown.begin(), unknown.end(), name) == unknown.end()) {
                unknown.push_back(name);
                warnings.push_back(where + "unknown setting '" + shownText(name) +
                                   "' (kept in the file)");
            }
            continue;
        }
        if (readSetting(*setting, file.settings_, value)) {
            file.settings_.keysGiven.push_back(name);
        } else {
            warnings.push_back(where + shownText(name) + " wants " + wantedValue(*setting) +
                               ", not '" + shownText(value) + "'; the default is used");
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
    for (std::string& existing : lines_) {
        std::string oldName, oldValue;
        if (splitLine(existing, oldName, oldValue) && oldName == name) {
            existing = line;
            return;
        }
    }
    lines_.push_back(line);
}

std::string ConfigFile::text() const {
    std::string out;
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

std::string ConfigFile::save(const std::filesystem::path& path) const {
    const std::string bytes = text();
    if (bytes == original_ || path.empty() || unread_) return "";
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
