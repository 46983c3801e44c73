// Typed text into the game's keys.
#include "realtime/typed_keys.h"

#include <algorithm>

#include "platform/shift_jis.h"

namespace velmo {
namespace {

// The length of the UTF-8 sequence a byte starts (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::vector<std::string> typedKeys(std::string_view utf8) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = std::min(sequenceLength(lead), utf8.size() - at);
        const std::string_view character = utf8.substr(at, length);
        at += length;
        if (length == 1) {
            if (lead >= 0x20 && lead < 0x7F) keys.emplace_back(character);
            continue;
        }
        try {
            keys.push_back(shiftJisFromUtf8(character));
        } catch (const std::exception&) {
            // A character the machine cannot show is no key of it.
        }
    }
    return keys;
}

}  // namespace velmo
