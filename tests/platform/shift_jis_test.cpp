// Shift-JIS code arithmetic and the conversions of the game's texts to and from UTF-8.
#include "platform/shift_jis.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmo {
namespace {

// Checks the conversions between Shift-JIS codes, JIS row-and-cell codes and UTF-8, first the
// arithmetic on single codes, then whole texts. Expected Shift-JIS strings are built from byte
// values by this helper, and one table drives both directions, so each text in it must survive the
// round trip exactly. The directions treat bad input differently: decoding puts U+FFFD in its
// place and goes on, while encoding throws.
std::string bytes(std::initializer_list<unsigned> values) {
    std::string text;
    // Each value must fit in a byte, as the cast keeps only the low eight bits.
    for (unsigned value : values) text += static_cast<char>(value);
    return text;
}

TEST(JisFromShiftJis, ConvertsByRowAndCell) {
    // One lead byte covers two JIS rows of 94 cells: trail bytes 0x40 to 0x9E, without 0x7F, are
    // the odd row and 0x9F to 0xFC the even one. So 0x8140 gives 0x2121 and 0x819F gives 0x2221.
    // Lead bytes jump from 0x9F to 0xE0 while the rows run on, from 0x5E to 0x5F.
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {0x8140, 0x2121},  // ideographic space, first code
        {0x817E, 0x215F},  // last cell before the skipped 0x7F
        {0x8180, 0x2160},  // first cell after it
        {0x819E, 0x217E},  // last cell of the odd row
        {0x819F, 0x2221},  // first cell of the even row
        {0x8163, 0x2144},  // horizontal ellipsis
        {0x8275, 0x2356},  // full-width V
        {0x889F, 0x3021},  // first kanji
        {0x9FFC, 0x5E7E},  // last code before the gap in lead bytes
        {0xE040, 0x5F21},  // first code after it
        {0xEAA4, 0x7426},  // last JIS X 0208 character
        {0xEB9F, 0x7621},  // first user-defined code
        {0xEC9E, 0x777E},  // last user-defined code
        {0xEFFC, 0x7E7E},  // last code of the 94 rows
    };
    for (auto [shiftJis, jis] : cases) {
        EXPECT_EQ(jisFromShiftJis(shiftJis), jis) << std::hex << shiftJis;
    }
}

TEST(JisFromShiftJis, InvalidCodesAreZero) {
    // The first three have a trail byte that is skipped, too low or too high; the next three have
    // a lead byte outside the ranges. 0xF040 would lie beyond the 94 rows, and 0x0041 is a
    // single-byte character.
    for (std::uint16_t code : {0x817F, 0x813F, 0x81FD, 0x8040, 0xA040, 0xDF9F, 0xF040, 0x0041}) {
        EXPECT_EQ(jisFromShiftJis(code), 0) << std::hex << code;
    }
}

TEST(JisFromShiftJis, CoversEveryCodeOfTheRowsExactlyOnce) {
    std::vector<int> seen(0x10000, 0);
    for (unsigned lead = 0; lead < 0x100; ++lead) {
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            const std::uint16_t jis =
                jisFromShiftJis(static_cast<std::uint16_t>(lead << 8 | trail));
            // Zero means an invalid code, so it is left out of the tally.
            if (jis != 0) ++seen[jis];
        }
    }
    for (int row = 0x21; row <= 0x7E; ++row) {
        for (int cell = 0x21; cell <= 0x7E; ++cell) {
            EXPECT_EQ(seen[row << 8 | cell], 1) << std::hex << row << ' ' << cell;
        }
    }
    // The loops above show that each code of the 94 rows is reached once. The total of 8836 adds
    // that no input landed outside those rows.
    EXPECT_EQ(std::accumulate(seen.begin(), seen.end(), 0), 94 * 94);
}

TEST(IsShiftJisLead, LeadByteRanges) {
    for (int byte = 0; byte < 0x100; ++byte) {
        // The lead range runs to 0xFC, beyond 0xEF, the last lead byte that has a JIS code. A byte
        // can therefore be a lead although jisFromShiftJis gives 0 for its code, as with 0xF040.
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(isShiftJisLead(static_cast<std::uint8_t>(byte)), lead) << byte;
    }
}

// A pair that must hold in both directions. A text that encodes but decodes to different
// characters cannot go in this table.
struct Conversion {
    const char* utf8;
    std::string shiftJis;
};

// The game's own texts and the characters whose codes matter to the screen.
const Conversion kConversions[] = {
    {"ＶＥＬＭＯＲＡＮＴＩＸ",
     bytes({0x82, 0x75, 0x82, 0x64, 0x82, 0x6B, 0x82, 0x6C, 0x82, 0x6E, 0x82,
            0x71, 0x82, 0x60, 0x82, 0x6D, 0x82, 0x73, 0x82, 0x68, 0x82, 0x77})},
    {"１−−−ＫＲ−７４系、裏プログラム強制連チャン台",
     bytes({0x82, 0x50, 0x81, 0x7C, 0x81, 0x7C, 0x81, 0x7C, 0x82, 0x6A, 0x82, 0x71,
            0x81, 0x7C, 0x82, 0x56, 0x82, 0x53, 0x8C, 0x6E, 0x81, 0x41, 0x97, 0xA0,
            0x83, 0x76, 0x83, 0x8D, 0x83, 0x4F, 0x83, 0x89, 0x83, 0x80, 0x8B, 0xAD,
            0x90, 0xA7, 0x98, 0x41, 0x83, 0x60, 0x83, 0x83, 0x83, 0x93, 0x91, 0xE4})},
    {"…", bytes({0x81, 0x63})},
    {"　", bytes({0x81, 0x40})},
    {"★☆", bytes({0x81, 0x9A, 0x81, 0x99})},
    {"おめでとう！　第", bytes({0x82, 0xA8, 0x82, 0xDF, 0x82, 0xC5, 0x82, 0xC6, 0x82, 0xA4, 0x81,
                                0x49, 0x81, 0x40, 0x91, 0xE6})},
    {"リールウエイト ", bytes({0x83, 0x8A, 0x81, 0x5B, 0x83, 0x8B, 0x83, 0x45, 0x83, 0x47, 0x83,
                               0x43, 0x83, 0x67, 0x20})},
    {"0 で除算しました(ERR=11)", "0 " +
                                     bytes({0x82, 0xC5, 0x8F, 0x9C, 0x8E, 0x5A, 0x82, 0xB5, 0x82,
                                            0xDC, 0x82, 0xB5, 0x82, 0xBD}) +
                                     "(ERR=11)"},
    {"ｱｲｳ", bytes({0xB1, 0xB2, 0xB3})},
    {"枚", bytes({0x96, 0x87})},
};

TEST(ShiftJisFromUtf8, GameTexts) {
    for (const auto& c : kConversions) EXPECT_EQ(shiftJisFromUtf8(c.utf8), c.shiftJis) << c.utf8;
}

TEST(Utf8FromShiftJis, GameTextsComeBackUnchanged) {
    for (const auto& c : kConversions) EXPECT_EQ(utf8FromShiftJis(c.shiftJis), c.utf8) << c.utf8;
}

TEST(Utf8FromShiftJis, JisSymbolsReadAsTheJisCharacters) {
    // Windows code page 932 reads these codes as other characters, for example 0x817C as U+FF0D
    // and 0x8160 as U+FF5E. A conversion that relies on that table has to correct all six, both
    // ways.
    const std::pair<std::string, std::string> cases[] = {
        {bytes({0x81, 0x7C}), "\u2212"}, {bytes({0x81, 0x60}), "\u301C"},
        {bytes({0x81, 0x61}), "\u2016"}, {bytes({0x81, 0x91}), "\u00A2"},
        {bytes({0x81, 0x92}), "\u00A3"}, {bytes({0x81, 0xCA}), "\u00AC"},
    };
    for (const auto& [shiftJis, utf8] : cases) {
        EXPECT_EQ(utf8FromShiftJis(shiftJis), utf8);
        EXPECT_EQ(shiftJisFromUtf8(utf8), shiftJis) << utf8;
    }
}

TEST(Utf8FromShiftJis, UnconvertibleBytesBecomeReplacementCharacters) {
    const std::string r = "\uFFFD";
    // A complete two-byte code without a Unicode form gives one replacement, not two. After a lead
    // byte with no valid trail, only the lead is replaced: the 0x0A that follows 0x81 must still
    // come out as a line feed.
    const std::pair<std::string, std::string> cases[] = {
        {bytes({0xEB, 0xA7}), r},  // user-defined glyph: one character
        {"A" + bytes({0xEC, 0x88}) + "B", "A" + r + "B"},
        {bytes({0x80}) + "x", r + "x"},          // no character at all
        {"x" + bytes({0x81}), "x" + r},          // lead byte cut off at the end
        {bytes({0x81, 0x0A}) + "y", r + "\ny"},  // lead byte without a trail byte
        {bytes({0xFD, 0xFE, 0xFF}), r + r + r},
        {"", ""},
    };
    for (const auto& [shiftJis, utf8] : cases) EXPECT_EQ(utf8FromShiftJis(shiftJis), utf8);
}

TEST(ShiftJisFromUtf8, TextWithoutShiftJisFormThrowsNamingIt) {
    // Two texts hold a character that Shift-JIS lacks; the third is malformed UTF-8, because 0xC3
    // needs a continuation byte and a space follows it.
    for (const char* text : {"reel 😀", "café", "bad \xC3 byte"}) {
        try {
            shiftJisFromUtf8(text);
            ADD_FAILURE() << "no exception for " << text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
    }
}

TEST(ShiftJisFromUtf8, LongTextIsConvertedWhole) {
    std::string utf8;
    std::string expected;
    // Makes 12,000 bytes of UTF-8 and 9,000 of Shift-JIS, so a conversion that stops at a smaller
    // fixed length fails.
    for (int i = 0; i < 3000; ++i) {
        utf8 += "枚A";
        expected += bytes({0x96, 0x87, 'A'});
    }
    EXPECT_EQ(shiftJisFromUtf8(utf8), expected);
    EXPECT_EQ(utf8FromShiftJis(expected), utf8);
}

}  // namespace
}  // namespace velmo
