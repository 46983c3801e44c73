// The machine's user-defined character area: the 16 by 16 shapes of the codes 0xEB9F..0xEC9E.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace velmo {

// Sixteen rows of pixels, most significant bit leftmost. Half-width glyphs use bits 15..8.
using GlyphRows = std::array<std::uint16_t, 16>;

class UserGlyphTable {
public:
    static constexpr std::uint16_t kFirstCode = 0xEB9F;
    static constexpr std::uint16_t kLastCode = 0xEC9E;

    // True for the two-byte codes of the area: 0xEB9F..0xEBFC, 0xEC40..0xEC7E, 0xEC80..0xEC9E.
    static bool inArea(std::uint16_t code);

    // Gives the code its shape, replacing any earlier one. A code outside the area throws
    // std::invalid_argument.
    void define(std::uint16_t code, const GlyphRows& rows);
    // The code's shape, or nullptr when it has none (or is outside the area).
    const GlyphRows* find(std::uint16_t code) const;
    bool defined(std::uint16_t code) const { return find(code) != nullptr; }

private:
    static constexpr std::size_t kSlots = kLastCode - kFirstCode + 1;
    std::array<GlyphRows, kSlots> shapes_{};
    std::bitset<kSlots> defined_;
};

}  // namespace velmo
