// Fuzzes the Shift-JIS printer of the text screen: arbitrary bytes (lead bytes at the end of a
// text, lone trail bytes, bytes below 0x20) printed in pieces from any cursor position with any
// end. Every byte of a text fills exactly one cell, and the cursor stays on the screen.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/text_screen.h"

namespace velmo {
namespace {

void checkCursor(const TextScreen& screen) {
    check(screen.cursorRow() >= 1 && screen.cursorRow() <= TextScreen::kRows,
          "the cursor row is 1..25");
    check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= TextScreen::kColumns + 1,
          "the cursor column is 1..81");
}

void printPiece(TextScreen& screen, FuzzedDataProvider& input) {
    if (input.ConsumeBool()) {
        screen.locate(input.ConsumeIntegralInRange(1, TextScreen::kRows),
                      input.ConsumeIntegralInRange(1, TextScreen::kColumns));
    }
    const int colour = input.ConsumeIntegralInRange(0, 40);
    try {
        screen.setTextColour(colour);
        check(colour <= 31, "a colour above 31 is refused");
    } catch (const Fault& fault) {
        checkFault(fault, {FaultCode::ArgumentOutOfRange});
        check(colour > 31, "a colour of 0..31 is taken");
    }
    const auto end = static_cast<PrintEnd>(input.ConsumeIntegralInRange(0, 2));
    const std::string text = input.ConsumeRandomLengthString(4 * TextScreen::kColumns);
    const PrintResult result = screen.printText(text, end);
    const int bytes = static_cast<int>(text.size());
    if (end == PrintEnd::nextZone) {
        check(result.cellsWritten >= bytes,
              "every byte fills one cell, and the zone's spaces more");
    } else {
        check(result.cellsWritten == bytes, "every byte fills one cell");
    }
    checkCursor(screen);
}

}  // namespace
}  // namespace velmo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    velmo::TextScreen screen;
    while (input.remaining_bytes() > 0) velmo::printPiece(screen, input);
    return 0;
}
