// Reading and writing the settings file.
#include "window/window_config.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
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

std::optional<int> whole(const std::string& text, int low, int high) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<bool> yesNo(const std::string& text) {
    for (const char* yes : {"true", "yes", "on", "1"})
        if (text == yes) return true;
    for (const char* no : {"false", "no", "off", "0"})
        if (text == no) return false;
    return std::nullopt;
}

// One setting: reads its value into the settings, or says what a good value is.
using Reader = std::function<std::string(WindowSettings&, const std::string&)>;

Reader number(int WindowSettings::*field, int low, int high) {
    return [=](WindowSettings& s, const std::string& v) {
        const auto value = whole(v, low, high);
        if (!value) {
            return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        }
        s.*field = *value;
        return std::string();
    };
}

Reader optionalNumber(std::optional<int> WindowSettings::*field, int low, int high) {
    return [=](WindowSettings& s, const std::string& v) {
        const auto value = whole(v, low, high);
        if (!value) {
            return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        }
        s.*field = *value;
        return std::string();
    };
}

Reader flag(bool WindowSettings::*field) {
    return [=](WindowSettings& s, const std::string& v) {
        const auto value = yesNo(v);
        if (!value) return std::string("true or false");
        s.*field = *value;
        return std::string();
    };
}

Reader optionalFlag(std::optional<bool> WindowSettings::*field) {
    return [=](WindowSettings& s, const std::string& v) {
        const auto value = yesNo(v);
        if (!value) return std::string("true or false");
        s.*field = *value;
        return std::string();
    };
}

const std::map<std::string, Reader, std::less<>>& readers() {
    static const std::map<std::string, Reader, std::less<>> table = {
        {"scale", number(&WindowSettings::scale, 1, 8)},
        {"aspect", flag(&WindowSettings::aspect)},
        {"fullscreen", flag(&WindowSettings::fullscreen)},
        {"window_width", optionalNumber(&WindowSettings::windowWidth, 320, 16384)},
        {"window_height", optionalNumber(&WindowSettings::windowHeight, 200, 16384)},
        {"window_x", optionalNumber(&WindowSettings::windowX, -16384, 16384)},
        {"window_y", optionalNumber(&WindowSettings::windowY, -16384, 16384)},
        {"volume", number(&WindowSettings::volume, 0, 100)},
        {"mute", flag(&WindowSettings::mute)},
        {"english", optionalFlag(&WindowSettings::english)},
        {"integer_scaling", flag(&WindowSettings::integerScaling)},
        {"pause_on_focus_loss", flag(&WindowSettings::pauseOnFocusLoss)},
    };
    return table;
}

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
        const auto reader = readers().find(name);
        if (reader == readers().end()) {
            if (std::find(unknown.begin(), unknown.end(), name) == unknown.end()) {
                unknown.push_back(name);
                warnings.push_back(where + "unknown setting '" + shownText(name) +
                                   "' (kept in the file)");
            }
            continue;
        }
        WindowSettings trial = file.settings_;
        if (const std::string wanted = reader->second(trial, value); !wanted.empty()) {
            warnings.push_back(where + shownText(name) + " wants " + wanted + ", not '" +
                               shownText(value) + "'; the default is used");
            continue;
        }
        file.settings_ = std::move(trial);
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
