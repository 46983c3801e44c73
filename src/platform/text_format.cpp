// Numbers as text, runs of spaces and character-wise cutting of Shift-JIS texts.
#include "platform/text_format.h"

#include <cstdlib>

#include "platform/fault.h"

namespace velmo {

std::size_t shiftJisCharLength(std::string_view text, std::size_t at) {
    const bool pair = isShiftJisLead(static_cast<std::uint8_t>(text[at])) && at + 1 < text.size();
    return pair ? 2 : 1;
}

std::string numberString(int number) {
    // Work on the magnitude as a wider type so the lowest 16-bit value has digits too.
    const long long magnitude = std::llabs(static_cast<long long>(number));
    return (number < 0 ? "-" : " ") + std::to_string(magnitude);
}

std::string spaces(int count) {
    if (count < 0) raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::SpacesCountNegative);
    return std::string(static_cast<std::size_t>(count), ' ');
}

std::string charMid(std::string_view text, int start, int count) {
    if (start < 1 || count < 0)
        raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::MidOutOfRange);
    std::size_t at = 0;
    for (int skipped = 1; skipped < start && at < text.size(); ++skipped) {
        at += shiftJisCharLength(text, at);
    }
    const std::size_t begin = at;
    for (int taken = 0; taken < count && at < text.size(); ++taken) {
        at += shiftJisCharLength(text, at);
    }
    return std::string(text.substr(begin, at - begin));
}

}  // namespace velmo
