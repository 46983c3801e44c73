// Escaping and cutting of outside bytes for messages.
#include "platform/shown_text.h"

#include <cstdio>

namespace velmo {
namespace {

std::string hexEscape(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

// The length of the UTF-8 sequence at `at`, 0 when the bytes there are not one (overlong forms,
// surrogates and C1 controls included, which are printed as escapes).
std::size_t utf8Length(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned int value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    const unsigned int lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < lowest[length] || value > 0x10FFFF) return 0;
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    if (value <= 0x9F) return 0;  // C1 controls
    return length;
}

// The printable form of the character at `at`, and how many bytes it took.
std::string shownCharacter(std::string_view bytes, std::size_t at, std::size_t& taken) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    taken = 1;
    if (c == '\n') return "\\n";
    if (c == '\r') return "\\r";
    if (c == '\t') return "\\t";
    if (c < 0x20 || c == 0x7F) return hexEscape(c);
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    taken = utf8Length(bytes, at);
    if (taken == 0) {
        taken = 1;
        return hexEscape(c);
    }
    return std::string(bytes.substr(at, taken));
}

}  // namespace

std::string shownText(std::string_view bytes, std::size_t most) {
    std::string shown;
    std::size_t at = 0;
    for (std::size_t characters = 0; at < bytes.size() && characters < most; ++characters) {
        std::size_t taken = 0;
        shown += shownCharacter(bytes, at, taken);
        at += taken;
    }
    if (at < bytes.size()) shown += "... (" + std::to_string(bytes.size()) + " bytes)";
    return shown;
}

}  // namespace velmo
