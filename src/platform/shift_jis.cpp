// Shift-JIS code arithmetic and the conversions between the screen's text and UTF-8, through
// the C library's iconv.
#include "platform/shift_jis.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>

namespace velmo {
namespace {

constexpr std::string_view kReplacement = "\uFFFD";

// One iconv conversion, opened once per thread on first use (a descriptor carries state and
// must not be shared between threads).
class Converter {
public:
    enum class Direction { ToShiftJis, FromShiftJis };

    explicit Converter(Direction direction) {
        // CP932 is the Shift-JIS of the PC, with the full lead-byte range; plain SHIFT_JIS is
        // the fallback on a C library without it.
        for (const char* name : {"CP932", "SHIFT_JIS"}) {
            descriptor_ = direction == Direction::ToShiftJis ? iconv_open(name, "UTF-8")
                                                             : iconv_open("UTF-8", name);
            if (open()) return;
        }
    }
    ~Converter() {
        if (descriptor_ != closed()) iconv_close(descriptor_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool open() const { return descriptor_ != closed(); }

    // Appends the converted text to out and consumes the input up to its end or up to the
    // first sequence that cannot be converted.
    void convert(std::string_view& in, std::string& out) {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::array<char, 1024> chunk;
        while (inLeft > 0) {
            char* outPtr = chunk.data();
            std::size_t outLeft = chunk.size();
            const std::size_t result = iconv(descriptor_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(chunk.data(), outPtr);
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;
        }
        in.remove_prefix(in.size() - inLeft);
    }

private:
    static iconv_t closed() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t descriptor_ = closed();
};

Converter& encoder() {
    thread_local Converter converter(Converter::Direction::ToShiftJis);
    return converter;
}

Converter& decoder() {
    thread_local Converter converter(Converter::Direction::FromShiftJis);
    return converter;
}

// CP932 reads a few JIS symbols as their full-width compatibility forms; the game's texts use
// the JIS characters themselves (the menu's minus sign, for one), so those are put back.
void useJisForms(std::string& text) {
    static constexpr std::pair<std::string_view, std::string_view> kForms[] = {
        {"\uFF0D", "\u2212"},  // 0x817C minus sign
        {"\uFF5E", "\u301C"},  // 0x8160 wave dash
        {"\u2225", "\u2016"},  // 0x8161 double vertical line
        {"\uFFE0", "\u00A2"},  // 0x8191 cent sign
        {"\uFFE1", "\u00A3"},  // 0x8192 pound sign
        {"\uFFE2", "\u00AC"},  // 0x81CA not sign
    };
    for (auto [from, to] : kForms) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), to);
            at += to.size();
        }
    }
}

// The length of the character that starts the text: a lead byte takes its trail byte along
// when there is a valid one, so a bad two-byte code is replaced as one character.
std::size_t characterLength(std::string_view text) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (isShiftJisLead(lead) && text.size() > 1 &&
        isShiftJisTrail(static_cast<std::uint8_t>(text[1]))) {
        return 2;
    }
    return 1;
}

}  // namespace

std::uint16_t jisFromShiftJis(std::uint16_t shiftJis) {
    const std::uint8_t lead = shiftJis >> 8;
    const std::uint8_t trail = shiftJis & 0xFF;
    // Lead bytes above 0xEF would need rows beyond 0x7E.
    if (!isShiftJisLead(lead) || lead > 0xEF || !isShiftJisTrail(trail)) return 0;
    // Each lead byte covers two JIS rows: trail bytes 0x40..0x9E the odd row, 0x9F..0xFC the
    // even one; 0x7F is skipped in the odd row.
    const int pair = (lead >= 0xE0 ? lead - 0x40 : lead) - 0x81;
    int row = 0x21 + 2 * pair;
    int cell = 0;
    if (trail >= 0x9F) {
        row += 1;
        cell = trail - 0x7E;
    } else {
        cell = trail - (trail > 0x7F ? 0x20 : 0x1F);
    }
    return static_cast<std::uint16_t>(row << 8 | cell);
}

std::string shiftJisFromUtf8(std::string_view utf8) {
    Converter& converter = encoder();
    if (!converter.open()) throw std::runtime_error("the C library has no Shift-JIS conversion");
    std::string out;
    std::string_view rest = utf8;
    converter.convert(rest, out);
    if (!rest.empty()) {
        throw std::invalid_argument("text has no Shift-JIS form: \"" + std::string(utf8) + "\"");
    }
    return out;
}

std::string utf8FromShiftJis(std::string_view shiftJis) {
    Converter& converter = decoder();
    std::string out;
    while (!shiftJis.empty()) {
        if (converter.open()) converter.convert(shiftJis, out);
        if (shiftJis.empty()) break;
        // Without a converter plain ASCII still passes, so a message stays readable.
        if (!converter.open() && static_cast<std::uint8_t>(shiftJis[0]) < 0x80) {
            out += shiftJis[0];
            shiftJis.remove_prefix(1);
            continue;
        }
        out += kReplacement;
        shiftJis.remove_prefix(characterLength(shiftJis));
    }
    useJisForms(out);
    return out;
}

}  // namespace velmo
