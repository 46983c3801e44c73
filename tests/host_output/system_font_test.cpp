// The system font built into the program: shapes of the characters the game prints, their
// placement in the cell and the user-defined area.
#include "host_output/system_font.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>

namespace velmo {
namespace {

// Loads the bitmap fonts through SystemFont and checks glyphs held as sixteen rows of sixteen
// bits, mostly by measures such as the amount and height of ink, so that few exact shapes are
// written down. One font serves a whole suite, together with a glyph table that tests fill after
// the font is built. A second fixture builds fonts from a temporary directory whose files are
// missing, damaged or swapped and reads the error text. Fonts made from copied files or from ready
// tables are compared with the installed one.
struct Ink {
    int pixels = 0;
    int top = -1;     // first row with ink
    int bottom = -1;  // last row with ink
};

Ink inkOf(const GlyphRows& rows) {
    Ink ink;
    for (int row = 0; row < 16; ++row) {
        if (rows[row] == 0) continue;
        ink.pixels += std::popcount(rows[row]);
        // Only the first inked row sets the top, while every inked row moves the bottom; a blank
        // glyph keeps -1 in both.
        if (ink.top < 0) ink.top = row;
        ink.bottom = row;
    }
    return ink;
}

int height(const Ink& ink) {
    // Gaps count as height: ink in rows 3 and 5 alone gives 3. A blank glyph gives 0, where the
    // plain formula would give 1.
    return ink.top < 0 ? 0 : ink.bottom - ink.top + 1;
}

class SystemFontTest : public ::testing::Test {
protected:
    // Made once for the suite, as a run makes it.
    static void SetUpTestSuite() { font = std::make_unique<SystemFont>(userGlyphs); }
    static void TearDownTestSuite() { font.reset(); }
    // The font looks user-defined codes up here at each request, so shapes defined after loading
    // show. The table must outlive the font, and definitions stay in place for later tests of the
    // suite.
    static inline UserGlyphTable userGlyphs;
    static inline std::unique_ptr<SystemFont> font;
};

TEST_F(SystemFontTest, HalfWidthCharactersHaveShapesInTheLeftEightColumns) {
    // The codes are ints so that a failure prints a number and not a character. Those from 0xA1 to
    // 0xDF are the half-width katakana block, tried at both ends.
    for (int code :
         std::initializer_list<int>{'A', 'g', '0', '9', '(', '=', 0x5C, 0xA1, 0xB1, 0xDF}) {
        const GlyphRows& rows = font->halfWidth(static_cast<std::uint8_t>(code));
        EXPECT_GT(inkOf(rows).pixels, 0) << std::hex << code;
        // The left eight columns are the high byte, so the low byte must be empty.
        for (std::uint16_t row : rows) EXPECT_EQ(row & 0x00FF, 0) << std::hex << code;
    }
}

TEST_F(SystemFontTest, CapitalLetterSitsOnTheBaseline) {
    const Ink a = inkOf(font->halfWidth('A'));
    EXPECT_GE(height(a), 10);
    EXPECT_LE(height(a), 14);
    EXPECT_GE(a.top, 1);
    EXPECT_LE(a.bottom, 14);
    // A descender reaches below the baseline, a capital does not.
    const Ink g = inkOf(font->halfWidth('g'));
    EXPECT_GT(g.bottom, a.bottom);
    EXPECT_EQ(inkOf(font->halfWidth('H')).bottom, a.bottom);
}

TEST_F(SystemFontTest, DifferentCharactersHaveDifferentShapes) {
    EXPECT_NE(font->halfWidth('A'), font->halfWidth('B'));
    EXPECT_NE(font->halfWidth(0xB1), font->halfWidth(0xB2));
    // Neighbouring codes, as with 0xB1 and 0xB2 above, so a lookup that is off by one or stuck on
    // one glyph is noticed.
    EXPECT_NE(font->fullWidth(0x819A), font->fullWidth(0x8199));  // ★ and ☆
    EXPECT_NE(font->fullWidth(0x8275), font->fullWidth(0x8264));  // Ｖ and Ｅ
}

TEST_F(SystemFontTest, BytesThatAreNoCharacterAreBlank) {
    // These sit at the edges of the valid ranges: 0xA0 comes just before the katakana and 0xE0
    // just after them.
    for (int code : std::initializer_list<int>{0x00, 0x1F, 0x7F, 0x80, 0xA0, 0xE0, 0xFF}) {
        EXPECT_EQ(font->halfWidth(static_cast<std::uint8_t>(code)), GlyphRows{}) << code;
    }
    EXPECT_EQ(font->halfWidth(' '), GlyphRows{});
}

TEST_F(SystemFontTest, FullWidthCharactersOfTheGameHaveShapes) {
    struct Case {
        std::uint16_t code;
        const char* name;
        // Heights are in rows from the first ink to the last, which separates thin marks such as
        // "…" from kanji that nearly fill the cell.
        int minHeight;
        int maxHeight;
    };
    const Case cases[] = {
        {0x8275, "Ｖ", 10, 15}, {0x8250, "１", 10, 15}, {0x8163, "…", 1, 3},
        {0x819A, "★", 8, 16},   {0x8199, "☆", 8, 16},   {0x817C, "−", 1, 2},
        {0x82A8, "お", 10, 16}, {0x838A, "リ", 10, 16}, {0x9687, "枚", 13, 16},
        {0x8C6E, "系", 13, 16}, {0x91E6, "第", 13, 16}, {0x8149, "！", 10, 16},
    };
    for (const auto& c : cases) {
        const Ink ink = inkOf(font->fullWidth(c.code));
        EXPECT_GE(height(ink), c.minHeight) << c.name;
        EXPECT_LE(height(ink), c.maxHeight) << c.name;
    }
}

TEST_F(SystemFontTest, EllipsisIsThreeDotsInARow) {
    const GlyphRows& rows = font->fullWidth(0x8163);
    const Ink ink = inkOf(rows);
    ASSERT_GT(ink.pixels, 0);
    // Each dot starts where a lit pixel follows an unlit one.
    const std::uint16_t row = rows[ink.top];
    // Shifting right puts each pixel's left neighbour in its place, so the mask keeps only pixels
    // that start a run: 01100110 leaves 01000100, two runs. The cast is needed because the
    // operators yield a signed int, which popcount does not take.
    EXPECT_EQ(std::popcount(static_cast<std::uint16_t>(row & ~(row >> 1))), 3);
    for (int r = ink.top; r <= ink.bottom; ++r) EXPECT_EQ(rows[r], row);
}

TEST_F(SystemFontTest, IdeographicSpaceAndInvalidCodesAreBlank) {
    // Apart from the space 0x8140, these break Shift-JIS or lie outside the font: 0x7F, 0x00 and
    // 0xFD cannot be second bytes, 0xA0 cannot be a first byte, and 0x41 has none.
    for (std::uint16_t code : {0x8140, 0x817F, 0x8100, 0xA0A0, 0x41, 0xF040, 0xEBFD}) {
        EXPECT_EQ(font->fullWidth(code), GlyphRows{}) << std::hex << code;
    }
}

TEST_F(SystemFontTest, UserDefinedCodesShowTheTableShapes) {
    GlyphRows bar{};
    // Different first and last rows would reveal a shape turned upside down, and 0x8001 checks
    // both outer columns.
    bar[0] = 0xFFFF;
    bar[15] = 0x8001;
    GlyphRows checker{};
    for (int row = 0; row < 16; ++row) checker[row] = row % 2 ? 0xAAAA : 0x5555;
    userGlyphs.define(0xEBA7, bar);
    userGlyphs.define(0xEC88, checker);
    EXPECT_EQ(font->fullWidth(0xEBA7), bar);
    EXPECT_EQ(font->fullWidth(0xEC88), checker);
    // Undefined codes of the area are blank, even where the font has rows beyond JIS X 0208.
    for (std::uint16_t code : {0xEB9F, 0xEBA8, 0xEC40, 0xEC9E}) {
        EXPECT_EQ(font->fullWidth(code), GlyphRows{}) << std::hex << code;
    }
}

// Tables handed over give the same shapes, and the user-defined area is still looked up in the
// game's table.
TEST_F(SystemFontTest, TablesHandedOverGiveTheSameShapes) {
    // A table separate from the suite's: the mark can only appear if the new font asks the table
    // it was given, not the one behind the font that supplied the shapes.
    UserGlyphTable own;
    GlyphRows mark{};
    mark[3] = 0x8001;
    own.define(UserGlyphTable::kFirstCode, mark);
    const SystemFont fromTables(font->tables(), own);
    // 0x889F and 0xEAA4 are the first and last kanji of JIS X 0208, so both ends of the kanji
    // range are compared.
    for (const std::uint16_t code : {0x8140, 0x82A0, 0x9687, 0x889F, 0xEAA4}) {
        EXPECT_EQ(fromTables.fullWidth(code), font->fullWidth(code)) << std::hex << code;
    }
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(fromTables.halfWidth(static_cast<std::uint8_t>(code)),
                  font->halfWidth(static_cast<std::uint8_t>(code)));
    }
    EXPECT_EQ(fromTables.fullWidth(UserGlyphTable::kFirstCode), mark);
}

}  // namespace
}  // namespace velmo
