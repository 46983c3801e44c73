// The screen services the game draws with: the text screen over the graphics screen, each
// operation charged to the program clock. Out-of-range arguments are the ERR=5 fault.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics_screen.h"
#include "platform/program_clock.h"
#include "platform/text_screen.h"

namespace velmo {

class ScreenServices {
public:
    explicit ScreenServices(ProgramClock& clock) : clock_(clock) {}

    // Every cell of all 25 rows a blank transparent space, every pixel index 0, cursor at 1,1.
    // The palette and the text colour stay.
    void clearScreen();
    void locate(int row, int column);
    void setTextColour(int code);
    void printText(std::string_view shiftJis, PrintEnd end);
    void printNumber(int number, PrintEnd end);

    void drawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape,
                  std::uint16_t pattern = 0xFFFF);
    void paint(int x, int y, int fillColour, int borderColour);
    void setPalette(int entry, int colour);

    const TextScreen& text() const { return text_; }
    TextScreen& text() { return text_; }
    const GraphicsScreen& graphics() const { return graphics_; }
    GraphicsScreen& graphics() { return graphics_; }

    // The end of the program switches the graphics screen off; the text stays.
    void setGraphicsShown(bool shown) {
        graphicsShown_ = shown;
        ++changes_;
    }
    bool graphicsShown() const { return graphicsShown_; }

    // Goes up by one with every operation that changes what the screen shows, so a front end
    // can tell whether a new frame is worth composing.
    std::uint64_t changeCount() const { return changes_; }

private:
    ProgramClock& clock_;
    TextScreen text_;
    GraphicsScreen graphics_;
    std::uint64_t changes_ = 0;
    bool graphicsShown_ = true;
};

}  // namespace velmo
