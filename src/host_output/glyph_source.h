// Where the compositor takes character shapes from: 8x16 half-width and 16x16 full-width glyphs.
#pragma once

#include <cstdint>

#include "platform/user_glyphs.h"

namespace velmo {

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The shape of a one-byte character (0x20..0x7E, 0xA1..0xDF); blank for any other byte.
    virtual const GlyphRows& halfWidth(std::uint8_t code) const = 0;
    // The shape of a two-byte character by its Shift-JIS code (lead byte << 8 | trail byte),
    // the user-defined codes 0xEB9F..0xEC9E included; blank for a code with no shape.
    virtual const GlyphRows& fullWidth(std::uint16_t shiftJis) const = 0;
};

}  // namespace velmo
