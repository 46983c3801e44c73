// The user-defined character area: which codes it holds and how shapes are kept.
#include "platform/user_glyphs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmo {
namespace {

// Row 0 holds the seed itself, so different seeds always give different shapes. Later rows are
// multiples cut to 16 bits: shape(3) starts 3, 6, 9.
GlyphRows shape(std::uint16_t seed) {
    GlyphRows rows{};
    for (int row = 0; row < 16; ++row) rows[row] = static_cast<std::uint16_t>(seed * (row + 1));
    return rows;
}

TEST(UserGlyphTable, AreaHoldsTwoJisRowsOfCodes) {
    int codes = 0;
    // The counter is wider than 16 bits because a uint16_t would wrap to 0 before reaching 0x10000
    // and the loop would not end.
    for (unsigned code = 0; code < 0x10000; ++code) {
        codes += UserGlyphTable::inArea(static_cast<std::uint16_t>(code));
    }
    // 0xEB9F to 0xEBFC is 94 codes. 0xEC40 to 0xEC9E is 95, less 0xEC7F, which is no valid trail
    // byte, so 94 again.
    EXPECT_EQ(codes, 2 * 94);
    for (std::uint16_t code : {0xEB9F, 0xEBFC, 0xEC40, 0xEC7E, 0xEC80, 0xEC9E, 0xEBA7, 0xEC88}) {
        EXPECT_TRUE(UserGlyphTable::inArea(code)) << std::hex << code;
    }
}

TEST(UserGlyphTable, CodesOutsideTheAreaAreRefused) {
    UserGlyphTable table;
    // The codes just beyond each end, the gap at 0xEC7F, and some far away. A refused define must
    // leave nothing to find.
    for (std::uint16_t code : {0xEB9E, 0xEC9F, 0xEC7F, 0xEBFD, 0xEC00, 0xEC3F, 0x8140, 0x0000}) {
        EXPECT_THROW(table.define(code, shape(1)), std::invalid_argument) << std::hex << code;
        EXPECT_EQ(table.find(code), nullptr);
    }
}

TEST(UserGlyphTable, DefinedShapesAreFoundByCode) {
    UserGlyphTable table;
    const std::uint16_t codes[] = {0xEB9F, 0xEBFC, 0xEC40, 0xEC80, 0xEC9E};
    for (std::uint16_t code : codes) {
        EXPECT_FALSE(table.defined(code));
        table.define(code, shape(code));
    }
    for (std::uint16_t code : codes) {
        ASSERT_TRUE(table.defined(code));
        EXPECT_EQ(*table.find(code), shape(code)) << std::hex << code;
    }
    // Codes inside the area but not defined stay empty, even next to a defined one.
    EXPECT_FALSE(table.defined(0xEBA0));
    EXPECT_FALSE(table.defined(0xEC7E));
}

TEST(UserGlyphTable, DefiningAgainReplacesTheShape) {
    UserGlyphTable table;
    table.define(0xEC88, shape(3));
    table.define(0xEC88, shape(5));
    EXPECT_EQ(*table.find(0xEC88), shape(5));
}

}  // namespace
}  // namespace velmo
