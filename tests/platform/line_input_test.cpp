// Line input: the prompt, echo, Backspace and Enter; and the fault report on the screen.
#include "platform/line_input.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/fault_report.h"
#include "platform/shift_jis.h"

namespace velmo {
namespace {

std::string rowBytes(const TextScreen& text, int row, int firstColumn, int lastColumn) {
    std::string bytes;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const TextCell& cell = text.cell(row, column);
        if (cell.part == TextCell::Part::fullRight) continue;
        bytes += static_cast<char>(cell.byte1);
        if (cell.part == TextCell::Part::fullLeft) bytes += static_cast<char>(cell.byte2);
    }
    return bytes;
}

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
    EXPECT_EQ(rowBytes(screen.text(), 1, 1, 8), "Q? 2.5  ");
    EXPECT_EQ(screen.text().cursorRow(), 2);
    EXPECT_EQ(screen.text().cursorColumn(), 1);
}

TEST_F(LineInputTest, BackspaceTakesBackTheLastCharacterOnScreenToo) {
    const std::string kana = shiftJisFromUtf8("ア");
    type({"1", kana.c_str(), kBackspaceKey, "3", kBackspaceKey, kBackspaceKey, kBackspaceKey, "2",
          kEnterKey});
    EXPECT_EQ(inputLine(screen, keyboard, ""), "2");
    EXPECT_EQ(rowBytes(screen.text(), 1, 1, 6), "? 2   ");
}

TEST_F(LineInputTest, KeysThatTypeNothingAreIgnoredAndAnEndedKeyboardGivesNothing) {
    type({"\x1b", "\t", "7"});
    EXPECT_EQ(inputLine(screen, keyboard, "X"), std::nullopt);
    EXPECT_EQ(rowBytes(screen.text(), 1, 1, 5), "X? 7 ");
}

TEST(FaultReport, PrintsMessageAndPlaceAtTheCursorAndOnStderr) {
    ProgramClock clock;
    ScreenServices screen(clock);
    screen.locate(5, 10);
    std::ostringstream err;
    try {
        raiseFault(FaultCode::FileNotFound);
    } catch (const Fault& fault) {
        showFaultReport(&screen, fault, err);
        const std::string place = "module=VELMO1   at address " + faultAddressText(fault.address());
        EXPECT_EQ(err.str(), "ファイルが見つかりません(ERR=53)\n" + place + "\n");
        const std::string message = shiftJisFromUtf8("ファイルが見つかりません(ERR=53)");
        EXPECT_EQ(rowBytes(screen.text(), 6, 1, 80).substr(0, message.size()), message);
        EXPECT_EQ(rowBytes(screen.text(), 7, 1, 80).substr(0, place.size()), place);
        EXPECT_EQ(screen.text().cursorRow(), 8);
    }
}

}  // namespace
}  // namespace velmo
