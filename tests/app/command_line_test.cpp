// Command-line options: good ones stored, every bad one named.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

// The list mixes two spellings of an option that takes a value: --data-dir=d carries it after the
// equals sign, while the others take the next argument.
TEST(CommandLine, StoresEveryOption) {
    const auto parsed = parseCommandLine({"--headless", "--script", "s.txt", "--data-dir=d",
                                          "--clock", "12:34:56.50", "--max-passes", "100",
                                          "--trace", "t.jsonl", "--screenshot", "p.png",
                                          "--audio-out", "a.wav", "--font-dir", "fonts"});
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.dataDir, "d");
    // The assertion ends the test when no clock was stored, so the two lines below never
    // dereference an empty value.
    ASSERT_TRUE(o.clock);
    EXPECT_EQ(o.clock->seconds, 56);
    EXPECT_EQ(o.clock->hundredths, 50);
    EXPECT_EQ(o.maxPasses, 100);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.screenshot, "p.png");
    EXPECT_EQ(o.audioOut, "a.wav");
    EXPECT_EQ(o.fontDir, "fonts");
}

// The --max-passes and --clock rows also give --headless and a script, so the complaint about a
// missing script cannot come up in place of the one expected. "12x" checks that digits followed by
// other text are refused rather than read as 12.
TEST(CommandLine, BadUseIsNamed) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script", "s", "--max-passes", "0"},
         "--max-passes wants a whole number above 0, not '0'"},
        {{"--headless", "--script", "s", "--max-passes", "12x"},
         "--max-passes wants a whole number above 0, not '12x'"},
        {{"--headless", "--script", "s", "--clock", "25:00:00.00"},
         "--clock wants a time of day HH:MM:SS.hh, not '25:00:00.00'"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(parseCommandLine(arguments).error, message) << message;
    }
}

TEST(CommandLine, HelpNeedsNothingElseAndDescribesEveryOption) {
    EXPECT_TRUE(parseCommandLine({"--help"}).options.help);
    for (const char* option : {"--headless", "--script", "--data-dir", "--clock", "--max-passes",
                               "--trace", "--screenshot", "--audio-out", "--font-dir", "--help"}) {
        // The names are listed by hand, so a new option is covered only once it is added here. The
        // search accepts the name anywhere in the text.
        EXPECT_NE(usageText().find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace velmo
