// Script lines: typed lines, keys by pass, and the line of a bad command named.
#include "session/script.h"

#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace velmo {
namespace {

TEST(Script, ReadsLinesAndKeysSkippingCommentsAndBlankLines) {
    const auto parsed =
        parseScript("# a game\n\nline 3\nline\nline  2.5 \nkey 5 0\nkey 5 1\r\nkey 9  \n");
    ASSERT_EQ(parsed.error, "");
    const Script& s = parsed.script;
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0], "3");
    EXPECT_EQ(s.lines[1], "");
    EXPECT_EQ(s.lines[2], " 2.5 ");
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

TEST(Script, BadLinesAreNamedWithTheirNumber) {
    const std::pair<std::string, const char*> cases[] = {
        {"line 3\npress 0\n", "script line 2: unknown command 'press 0'"},
        {"key 0 1\n", "script line 1: 'key 0 1'"},
        {"key 5 12\n", "script line 1: 'key 5 12'"},
        {"key x 1\n", "script line 1: 'key x 1'"},
        {"key 5\n", "script line 1: 'key 5'"},
        {"lines 3\n", "script line 1: unknown command 'lines 3'"},
        {"clock 25:00:00.00\n", "script line 1: 'clock 25:00:00.00'"},
        {"line 3\nclock 12:00\n", "script line 2: 'clock 12:00'"},
        {"clock\n", "script line 1: unknown command 'clock'"},
        // Read as it is played, a script cannot go back to an earlier pass.
        {"key 5 0\nline 3\nkey 4 1\n", "script line 3: 'key 4 1' comes after a key for pass 5"},
        {"line 3\nline " + std::string(4092, 'x') + "\n",
         "script line 2 is longer than 4096 characters"},
    };
    for (const auto& [text, start] : cases) {
        const std::string error = parseScript(text).error;
        EXPECT_TRUE(error.starts_with(start)) << error;
    }
}

// The lines and the keys are each read from their own place: lines typed at the prompts come in
// order wherever they stand among the keys, and the keys come pass by pass.
TEST(Script, LinesAndKeysAreReadEachFromTheirOwnPlace) {
    ScriptPlayer player(ScriptSource::fromText("key 2 a\nline 1\nkey 2 b\nkey 7 c\nline 2\n"));
    EXPECT_EQ(player.nextLine(), "1");
    std::string keys;
    player.keysUpTo(1, [&](const std::string& key) { keys += key; });
    EXPECT_EQ(keys, "");
    EXPECT_EQ(player.nextKeyPass(), 2);
    player.keysUpTo(2, [&](const std::string& key) { keys += key; });
    EXPECT_EQ(keys, "ab");
    EXPECT_EQ(player.nextLine(), "2");
    EXPECT_EQ(player.nextLine(), std::nullopt);
    EXPECT_EQ(player.nextKeyPass(), 7);
    player.keysUpTo(100, [&](const std::string& key) { keys += key; });
    EXPECT_EQ(keys, "abc");
    EXPECT_EQ(player.nextKeyPass(), std::nullopt);
}

// A line exactly at the limit is read, in pieces of the read buffer or not.
TEST(Script, ALineOfTheLongestLengthIsRead) {
    // "line ", the text and the CR before the line end: 4096 characters.
    const std::string text(kMaxScriptLine - 6, '7');
    const ParsedScript parsed = parseScript("line " + text + "\r\nkey 1 x");
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.script.lines.at(0), text);
    EXPECT_EQ(parsed.script.keys.at(1).at(0), "x");
}

// A bad line with a terminal's control sequence in it is named by the program with the
// sequence escaped, so that it cannot clear the screen or retitle the terminal, and a very long
// one is cut.
TEST(ScriptProgramTest, ControlCharactersOfABadLineAreEscapedInTheMessage) {
    const std::pair<std::string, std::string> cases[] = {
        {"line 3\npress \x1b[2J\x1b]0;owned\x07\n",
         "script line 2: unknown command 'press \\x1B[2J\\x1B]0;owned\\x07'"},
        {"key 5 \x9b\x9b\n", "script line 1: 'key 5 \\x9B\\x9B'"},
        {"key 5 " + std::string(1000, 'x') + "\n",
         "script line 1: 'key 5 " + std::string(194, 'x') + "... (1006 bytes)'"},
    };
    for (const auto& [script, message] : cases) {
        testing::TempFolder folder("script");
        folder.write("script.txt", script);
        LaunchOptions options;
        options.arguments = {"--headless", "--script", (folder / "script.txt").string(),
                             "--data-dir", folder.path().string()};
        const ProgramOutcome outcome = runProgram(options);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(": " + message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos) << "a raw ESC reached stderr";
    }
}

// The passes before the next key not yet given, from a pass, at most a budget; every pass once
// the keys are done.
TEST(Script, KeylessPassesCountUpToTheNextKey) {
    const struct {
        const char* script;
        long long givenUpTo;  // keys up to this pass already given
        long long after;
        long long most;
        long long want;
    } cases[] = {
        {"key 10 a\n", 0, 0, 100, 9},
        {"key 10 a\n", 0, 9, 100, 0},
        {"key 10 a\n", 0, 5, 3, 3},
        {"key 10 a\n", 0, 12, 100, 0},
        {"key 10 a\nkey 40 b\n", 10, 10, 1000, 29},
        {"key 10 a\n", 10, 10, 1000, 1000},
        {"line 1\n", 0, 0, 77, 77},
        {"key 9223372036854775807 /\n", 0, 1, 1LL << 40, 1LL << 40},
        {"key 10 a\n", 0, 0, -5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " after " + std::to_string(c.after));
        ScriptPlayer player(ScriptSource::fromText(c.script));
        player.keysUpTo(c.givenUpTo, [](const std::string&) {});
        EXPECT_EQ(player.keylessPassesAfter(c.after, c.most), c.want);
    }
}

}  // namespace
}  // namespace velmo
