// The 80 by 25 text screen: cells of Shift-JIS characters with colour codes, the cursor, and
// printing with its wrapping, scrolling and print zones.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

// What follows a printed text: a line end, nothing, or a move to the next 14-column zone.
enum class PrintEnd { lineEnd, noEnd, nextZone };

// One character cell. A full-width character fills two cells, both holding its two bytes.
struct TextCell {
    enum class Part : std::uint8_t { half, fullLeft, fullRight };
    std::uint8_t byte1 = ' ';
    std::uint8_t byte2 = 0;
    Part part = Part::half;
    // The text colour code 0..31: code mod 8 the colour, code div 8 plain, reversed, blinking or
    // reversed and blinking.
    std::uint8_t colour = 7;

    // The Shift-JIS code of a full-width cell (lead byte << 8 | trail byte).
    std::uint16_t shiftJis() const { return static_cast<std::uint16_t>(byte1 << 8 | byte2); }
    bool operator==(const TextCell&) const = default;
};

// The forms a text colour code's upper bits select.
constexpr int textColourOf(int code) {
    return code & 7;
}
constexpr bool isReversed(int code) {
    return (code & 8) != 0;
}
constexpr bool isBlinking(int code) {
    return (code & 16) != 0;
}

// What one print did, for charging its time: cells written and line ends done.
struct PrintResult {
    int cellsWritten = 0;
    int lineEnds = 0;

    PrintResult& operator+=(const PrintResult& other) {
        cellsWritten += other.cellsWritten;
        lineEnds += other.lineEnds;
        return *this;
    }
};

class TextScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;
    // The rows that scroll; the last row stays where it is.
    static constexpr int kScrollRows = 24;

    TextScreen() { clear(); }

    // Every cell a blank transparent space, cursor at 1,1; the text colour stays.
    void clear();
    // Row 1..25, column 1..80, otherwise ERR=5.
    void locate(int row, int column);
    // Code 0..31, otherwise ERR=5.
    void setTextColour(int code);
    // Writes the text at the cursor, then does the end.
    PrintResult printText(std::string_view shiftJis, PrintEnd end);
    // Column 1 of the next row, scrolling rows 1..24 when on row 24 or 25.
    void lineEnd();

    // 1-based; the caller keeps to 1..25 and 1..80.
    const TextCell& cell(int row, int column) const { return cells_[index(row, column)]; }
    const std::array<TextCell, kRows * kColumns>& cells() const { return cells_; }
    // The Shift-JIS bytes shown in columns first..last of a row, a double-byte character's two
    // bytes once.
    std::string rowBytes(int row, int firstColumn = 1, int lastColumn = kColumns) const;
    int cursorRow() const { return row_; }
    // 1..81: 81 is the pending wrap after a character in column 80.
    int cursorColumn() const { return column_; }
    int textColour() const { return colour_; }

private:
    static constexpr std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
    }
    PrintResult writeText(std::string_view shiftJis);
    PrintResult writeChar(std::uint8_t byte1, std::uint8_t byte2, int width);
    PrintResult nextZone();
    void scroll();

    std::array<TextCell, kRows * kColumns> cells_{};
    int row_ = 1;
    int column_ = 1;
    int colour_ = 7;
};

}  // namespace velmo
