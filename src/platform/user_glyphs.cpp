// The user-defined character area, kept by code.
#include "platform/user_glyphs.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/shift_jis.h"

namespace velmo {

// Keeps the shapes in one flat array indexed by the distance from the first code, with a bitset
// telling a defined slot from an untouched one.
bool UserGlyphTable::inArea(std::uint16_t code) {
    return code >= kFirstCode && code <= kLastCode && isShiftJisTrail(code & 0xFF);
}

void UserGlyphTable::define(std::uint16_t code, const GlyphRows& rows) {
    if (!inArea(code)) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", code);
        throw std::invalid_argument(std::string("0x") + text +
                                    " is not a user-defined character code");
    }
    shapes_[code - kFirstCode] = rows;
    defined_.set(code - kFirstCode);
}

// The slots span the plain numeric range, so 0xEC7F has one too although inArea refuses it; that
// test must come first to keep the index in bounds.
const GlyphRows* UserGlyphTable::find(std::uint16_t code) const {
    if (!inArea(code) || !defined_.test(code - kFirstCode)) return nullptr;
    return &shapes_[code - kFirstCode];
}

}  // namespace velmo
