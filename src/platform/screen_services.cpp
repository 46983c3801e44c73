// The screen services: each operation done on the text or graphics screen and charged to the
// program clock at its cost.
#include "platform/screen_services.h"

#include "platform/text_format.h"
#include "platform/time_costs.h"

namespace velmo {

// Pairs each operation with its time cost: the text or graphics screen acts first and the clock is
// charged after, so listeners called by the charge already find the new contents. The change count
// goes up last; cursor moves and text colour choices cost time but leave it alone.
void ScreenServices::clearScreen() {
    text_.clear();
    graphics_.clear();
    clock_.charge(cost::kClearScreen);
    ++changes_;
}

void ScreenServices::locate(int row, int column) {
    text_.locate(row, column);
    clock_.charge(cost::kCursorMove);
}

void ScreenServices::setTextColour(int code) {
    text_.setTextColour(code);
    clock_.charge(cost::kColourChange);
}

void ScreenServices::printText(std::string_view shiftJis, PrintEnd end) {
    const PrintResult done = text_.printText(shiftJis, end);
    // Wraps inside the text are charged like the final line end: 81 half-width characters printed
    // from column 1 with noEnd cost 81 cells and one cursor move.
    clock_.charge(done.cellsWritten * cost::kCellWritten + done.lineEnds * cost::kCursorMove);
    if (done.cellsWritten > 0 || done.lineEnds > 0) ++changes_;
}

void ScreenServices::printNumber(int number, PrintEnd end) {
    printText(numberString(number) + ' ', end);
}

void ScreenServices::drawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape,
                              std::uint16_t pattern) {
    graphics_.drawLine(x1, y1, x2, y2, colour, shape, pattern);
    clock_.charge(cost::kGraphicsOperation);
    ++changes_;
}

void ScreenServices::paint(int x, int y, int fillColour, int borderColour) {
    graphics_.paint(x, y, fillColour, borderColour);
    clock_.charge(cost::kGraphicsOperation);
    ++changes_;
}

void ScreenServices::setPalette(int entry, int colour) {
    graphics_.setPalette(entry, colour);
    clock_.charge(cost::kGraphicsOperation);
    ++changes_;
}

}  // namespace velmo
