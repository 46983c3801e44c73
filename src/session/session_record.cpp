// Writing a session's script: the prompt's editing done over again, the main loop's keys by pass.
#include "session/session_record.h"

#include <cstdio>

#include "platform/keyboard.h"
#include "platform/shift_jis.h"

namespace velmo {
namespace {

// What a line prompt echoes: a printable character or a two-byte Shift-JIS one.
bool printable(const std::string& key) {
    if (key.empty()) return false;
    const auto first = static_cast<unsigned char>(key[0]);
    if (key.size() == 1) return first >= 0x20 && first != 0x7F;
    return key.size() == 2 && isShiftJisLead(first);
}

}  // namespace

std::string timeOfDayText(const TimeOfDay& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours, time.minutes, time.seconds,
                  time.hundredths);
    return text;
}

SessionRecord::SessionRecord(std::ostream& out, const TimeOfDay& start) : out_(out) {
    write("# a session of velmorantix, played again by velmorantix --script FILE");
    write("clock " + timeOfDayText(start));
}

void SessionRecord::taken(const std::string& key, long long pass) {
    if (pass > 0) {
        // A script's key is one character; the game acts on no other key in its main loop.
        if (key.size() == 1 && printable(key)) write("key " + std::to_string(pass) + " " + key);
        return;
    }
    if (key == kEnterKey) {
        std::string line;
        for (const std::string& character : typed_) line += character;
        typed_.clear();
        std::string text;
        try {
            text = utf8FromShiftJis(line);
        } catch (const std::exception&) {
            text = line;
        }
        write(text.empty() ? "line" : "line " + text);
    } else if (key == kBackspaceKey) {
        if (!typed_.empty()) typed_.pop_back();
    } else if (printable(key)) {
        typed_.push_back(key);
    }
}

void SessionRecord::write(const std::string& line) {
    out_ << line << '\n';
    // Each line reaches the file at once, so a session cut short keeps what was played.
    out_.flush();
}

}  // namespace velmo
