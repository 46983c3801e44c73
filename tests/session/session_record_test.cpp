// A session's record: its head, the menu's line as the prompt leaves it after editing, the main
// loop's keys by pass, and what a script cannot hold left out; and a record read back as a script.
#include "session/session_record.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/keyboard.h"
#include "session/script.h"

namespace velmo {
namespace {

TEST(SessionRecord, WritesTheClockTheMenuLinesAndTheKeysByPass) {
    std::ostringstream out;
    SessionRecord record(out, TimeOfDay{9, 5, 7, 3});
    struct Taken {
        const char* key;
        long long pass;
    };
    const Taken taken[] = {
        {"4", 0},
        {kBackspaceKey, 0},
        {kBackspaceKey, 0},
        {"\t", 0},
        {"x", 0},
        {kEnterKey, 0},
        // A full-width character typed at the prompt.
        {"\x82\xA0", 0},
        {kEnterKey, 0},
        {kEnterKey, 0},
        {"3", 0},
        {kEnterKey, 0},
        {"0", 5},
        {"0", 6},
        {"\r", 7},
        {"\x82\xA0", 8},
        {" ", 9},
        {"/", 200},
    };
    for (const Taken& t : taken) record.taken(t.key, t.pass);
    EXPECT_EQ(out.str(),
              "# a session of velmorantix, played again by velmorantix --script FILE\n"
              "clock 09:05:07.03\n"
              "line x\n"
              "line \xE3\x81\x82\n"
              "line\n"
              "line 3\n"
              "key 5 0\n"
              "key 6 0\n"
              "key 9  \n"
              "key 200 /\n");
    const ParsedScript parsed = parseScript(out.str());
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.script.clock);
    EXPECT_EQ(timeOfDayText(*parsed.script.clock), "09:05:07.03");
    EXPECT_EQ(parsed.script.lines, (std::deque<std::string>{"x", "\xE3\x81\x82", "", "3"}));
    EXPECT_EQ(parsed.script.keys.at(9), std::vector<std::string>{" "});
    EXPECT_EQ(parsed.script.keys.size(), 4u);
}

}  // namespace
}  // namespace velmo
