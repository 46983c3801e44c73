// Numbers as printed text, runs of spaces and character-wise cutting of Shift-JIS texts.
#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/fault.h"

namespace velmo {
namespace {

// Compares number texts, runs of spaces and cut-out pieces with fixed results, and requires a
// Fault for arguments outside their ranges. Positions in charMid count characters from 1, a lead
// byte and its trail byte being one character, and a count that runs past the end yields what is
// left. The texts are raw Shift-JIS bytes, so sizes and substr offsets in the checks are in bytes.
TEST(NumberString, SignPlaceThenDigits) {
    const std::pair<int, std::string> cases[] = {
        {0, " 0"},         {5, " 5"},          {-12, "-12"}, {100, " 100"},
        {32767, " 32767"}, {-32768, "-32768"}, {-1, "-1"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(numberString(number), text) << number;
}

TEST(Spaces, HoldsCountSpaces) {
    EXPECT_EQ(spaces(0), "");
    EXPECT_EQ(spaces(3), "   ");
    EXPECT_EQ(spaces(159).size(), 159u);
    // The size alone would not show what the string holds; npos here means that no character
    // differs from a space.
    EXPECT_EQ(spaces(159).find_first_not_of(' '), std::string::npos);
}

// Arguments outside their ranges are the machine's ERR=5, as for a cursor outside the screen.
TEST(TextFormat, ArgumentsOutOfRangeAreAFault) {
    // A start of 0 faults even for an empty text and a count of 0, whereas a start beyond the end
    // is accepted and gives an empty string.
    const std::function<void()> calls[] = {
        [] { spaces(-1); },
        [] { spaces(-32768); },
        [] { charMid("ABC", 0, 1); },
        [] { charMid("ABC", -5, 1); },
        [] { charMid("ABC", 1, -1); },
        [] { charMid("", 0, 0); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "call " << i << " returned";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), FaultCode::ArgumentOutOfRange) << "call " << i;
        }
    }
}

// Ten two-byte digit glyphs in a row, codes 0xEBB0..0xEBB9.
std::string tenDigitGlyphs() {
    std::string text;
    for (int d = 0; d < 10; ++d) {
        text += static_cast<char>(0xEB);
        text += static_cast<char>(0xB0 + d);
    }
    return text;
}

TEST(CharMid, CountsFullWidthCharactersAsOne) {
    const std::string digits = tenDigitGlyphs();
    ASSERT_EQ(digits.size(), 20u);
    // The fourth glyph is bytes 7 and 8 of the text.
    EXPECT_EQ(charMid(digits, 4, 1), digits.substr(6, 2));
    for (int d = 1; d <= 10; ++d) {
        EXPECT_EQ(charMid(digits, d, 1), digits.substr(static_cast<std::size_t>(2 * (d - 1)), 2))
            << d;
    }
}

TEST(CharMid, MixedWidthsAndShortTexts) {
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, \xA0 and the letter B would be read as a single escape.
    const std::string mixed =
        "A\x82\xA0"
        "B\x88\x9F"
        "C";  // A, full, B, full, C
    struct Case {
        int start, count;
        std::string expected;
    };
    // Start 2 with count 3 takes full, B, full, which is three characters in five bytes. Start 6
    // is one past the fifth and last character.
    const Case cases[] = {
        {1, 1, "A"},
        {2, 1, "\x82\xA0"},
        {2, 3,
         "\x82\xA0"
         "B\x88\x9F"},
        {3, 10,
         "B\x88\x9F"
         "C"},
        {5, 1, "C"},
        {6, 1, ""},
        {1, 0, ""},
        {6, 0, ""},
        {1, 5, mixed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charMid(mixed, c.start, c.count), c.expected) << c.start << "," << c.count;
    }
}

TEST(CharMid, LeadByteAtTheEndIsOneCharacter) {
    // The text ends in a lead byte with nothing after it. It counts as a character of one byte, so
    // position 3 returns it alone and position 4 is already past the end.
    const std::string text = "AB\x82";
    EXPECT_EQ(charMid(text, 3, 1), "\x82");
    EXPECT_EQ(charMid(text, 2, 5), "B\x82");
    EXPECT_EQ(charMid(text, 4, 1), "");
}

}  // namespace
}  // namespace velmo
