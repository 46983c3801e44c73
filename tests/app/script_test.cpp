// Script lines: typed lines, keys by pass, and the line of a bad command named.
#include "app/script.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

// One space after the command is the separator and the rest is kept: "line  2.5 " gives " 2.5 ", a
// bare "line" gives an empty entry, and "key 9  " gives the space key. The carriage return after
// "key 5 1" is not part of the key.
TEST(Script, ReadsLinesAndKeysSkippingCommentsAndBlankLines) {
    const auto parsed =
        parseScript("# a game\n\nline 3\nline\nline  2.5 \nkey 5 0\nkey 5 1\r\nkey 9  \n");
    ASSERT_EQ(parsed.error, "");
    const Script& s = parsed.script;
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0], "3");
    EXPECT_EQ(s.lines[1], "");
    EXPECT_EQ(s.lines[2], " 2.5 ");
    // Two keys for the same pass are both kept, in the order of their lines.
    ASSERT_EQ(s.keys.at(5).size(), 2u);
    EXPECT_EQ(s.keys.at(5)[0], "0");
    EXPECT_EQ(s.keys.at(5)[1], "1");
    EXPECT_EQ(s.keys.at(9)[0], " ");
}

TEST(Script, AClockLineGivesTheStartTime) {
    EXPECT_FALSE(parseScript("line 3\n").script.clock);
    const auto parsed = parseScript("clock 23:59:58.75\nline 3\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.script.clock);
    EXPECT_EQ(parsed.script.clock->hours, 23);
    EXPECT_EQ(parsed.script.clock->minutes, 59);
    EXPECT_EQ(parsed.script.clock->seconds, 58);
    EXPECT_EQ(parsed.script.clock->hundredths, 75);
}

// Lines are counted from 1. A key needs a pass above 0 and a single character, so "key 0 1" and
// "key 5 12" are refused. Unlike a bare "line", a bare "clock" is an unknown command.
TEST(Script, BadLinesAreNamedWithTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"line 3\npress 0\n", "script line 2: unknown command 'press 0'"},
        {"key 0 1\n", "script line 1: 'key 0 1'"},
        {"key 5 12\n", "script line 1: 'key 5 12'"},
        {"key x 1\n", "script line 1: 'key x 1'"},
        {"key 5\n", "script line 1: 'key 5'"},
        {"lines 3\n", "script line 1: unknown command 'lines 3'"},
        {"clock 25:00:00.00\n", "script line 1: 'clock 25:00:00.00'"},
        {"line 3\nclock 12:00\n", "script line 2: 'clock 12:00'"},
        {"clock\n", "script line 1: unknown command 'clock'"},
    };
    for (const auto& [text, start] : cases) {
        const std::string error = parseScript(text).error;
        // Only the start of the message is compared, so a reason may follow the quoted line.
        EXPECT_TRUE(error.starts_with(start)) << error;
    }
}

}  // namespace
}  // namespace velmo
