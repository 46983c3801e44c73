// Line input: the prompt, echo, Backspace and Enter; and the fault report on the screen.
#include "platform/line_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/fault_report.h"
#include "platform/shift_jis.h"

namespace velmo {
namespace {

class LineInputTest : public ::testing::Test {
protected:
    void type(std::initializer_list<const char*> keys) {
        for (const char* key : keys) keyboard.push(key);
    }
    ProgramClock clock;
    ScreenServices screen{clock};
    KeyboardBuffer keyboard;
};

TEST_F(LineInputTest, EchoesTheLineAndLeavesTheCursorOnTheNextRow) {
    type({"2", ".", "5", kEnterKey});
    EXPECT_EQ(inputLine(screen, keyboard, "Q"), "2.5");
    EXPECT_EQ(screen.text().rowBytes(1, 1, 8), "Q? 2.5  ");
    EXPECT_EQ(screen.text().cursorRow(), 2);
    EXPECT_EQ(screen.text().cursorColumn(), 1);
}

TEST_F(LineInputTest, BackspaceTakesBackTheLastCharacterOnScreenToo) {
    const std::string kana = shiftJisFromUtf8("ア");
    type({"1", kana.c_str(), kBackspaceKey, "3", kBackspaceKey, kBackspaceKey, kBackspaceKey, "2",
          kEnterKey});
    EXPECT_EQ(inputLine(screen, keyboard, ""), "2");
    EXPECT_EQ(screen.text().rowBytes(1, 1, 6), "? 2   ");
}

// Backspace takes back a character as the console reads the line from the left: a Shift-JIS
// lead byte and the byte after it are one character, even when typed as two keys.
TEST_F(LineInputTest, BackspaceTakesBackWholeCharactersAsTheLineReadsThem) {
    const std::string kana = shiftJisFromUtf8("ア");
    const std::string lead(1, kana[0]);
    const std::string trail(1, kana[1]);
    const struct {
        std::vector<std::string> keys;
        std::string line;
    } cases[] = {
        {{"1", kana, kBackspaceKey}, "1"},   {{"1", lead, trail, kBackspaceKey}, "1"},
        {{"1", lead, kBackspaceKey}, "1"},   {{lead, kana, kBackspaceKey}, lead + kana[0]},
        {{kana, lead, kBackspaceKey}, kana}, {{"1", kBackspaceKey, kBackspaceKey, "2"}, "2"},
    };
    for (const auto& c : cases) {
        KeyboardBuffer keys;
        for (const std::string& key : c.keys) keys.push(key);
        keys.push(kEnterKey);
        ScreenServices fresh{clock};
        EXPECT_EQ(inputLine(fresh, keys, ""), c.line) << c.keys.size();
    }
}

// The console's line holds 255 bytes: what is typed beyond is not taken, and Backspace and Enter
// still work. Typed and taken back at length, each Backspace costs the same.
TEST_F(LineInputTest, TheLineHoldsTwoHundredFiftyFiveBytes) {
    int given = 0;
    keyboard.setStarvedHandler([&] {
        ++given;
        if (given <= 160'000)
            keyboard.push("9");
        else if (given <= 320'000)
            keyboard.push(kBackspaceKey);
        else if (given <= 320'300)
            keyboard.push("7");
        else
            keyboard.push(kEnterKey);
        return true;
    });
    EXPECT_EQ(inputLine(screen, keyboard, ""), std::string(kMaxLineInput, '7'));
}

TEST_F(LineInputTest, KeysThatTypeNothingAreIgnoredAndAnEndedKeyboardGivesNothing) {
    type({"\x1b", "\t", "7"});
    EXPECT_EQ(inputLine(screen, keyboard, "X"), std::nullopt);
    EXPECT_EQ(screen.text().rowBytes(1, 1, 5), "X? 7 ");
}

TEST(FaultReport, PrintsMessageAndPlaceAtTheCursorAndOnStderr) {
    ProgramClock clock;
    ScreenServices screen(clock);
    screen.locate(5, 10);
    std::ostringstream err;
    try {
        raiseFault(FaultCode::FileNotFound, FaultPlace::FileUnreadable);
    } catch (const Fault& fault) {
        showFaultReport(&screen, fault, err);
        const std::string place = "module=VELMO1   at address " + faultAddressText(fault.address());
        EXPECT_EQ(err.str(), "ファイルが見つかりません(ERR=53)\n" + place + "\n");
        const std::string message = shiftJisFromUtf8("ファイルが見つかりません(ERR=53)");
        EXPECT_EQ(screen.text().rowBytes(6, 1, 80).substr(0, message.size()), message);
        EXPECT_EQ(screen.text().rowBytes(7, 1, 80).substr(0, place.size()), place);
        EXPECT_EQ(screen.text().cursorRow(), 8);
    }
}

}  // namespace
}  // namespace velmo
