// Printing on the text screen: characters, pending wraps, line ends, scrolling and print zones.
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/fault.h"
#include "platform/shift_jis.h"
#include "platform/text_format.h"

namespace velmo {

namespace {
// Zones start at columns 1, 15, 29, 43 and 57. Column 71 would be the next start, but only ten
// columns are left there, so nextZone() goes to a new row instead.
constexpr int kZoneWidth = 14;
// A plain space shows nothing whatever its colour; plain white is the console's own.
constexpr TextCell kBlankCell{};
}  // namespace

// The text colour survives a clear, and the next print still uses it.
void TextScreen::clear() {
    cells_.fill(kBlankCell);
    row_ = 1;
    column_ = 1;
}

// Column 81, the pending wrap that printing leaves behind a full row, is refused here; only
// writing a character reaches it.
void TextScreen::locate(int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) {
        raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::CursorOutsideScreen);
    }
    row_ = row;
    column_ = column;
}

// Cells already written keep their colour, as each one stores its own. The range also lets the
// code fit the byte kept in a cell.
void TextScreen::setTextColour(int code) {
    if (code < 0 || code > 31)
        raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::TextColourOutOfRange);
    colour_ = code;
}

std::string TextScreen::rowBytes(int row, int firstColumn, int lastColumn) const {
    std::string bytes;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const TextCell& shown = cell(row, column);
        // The left half has already given both bytes, so the right half adds none. A range that
        // starts on a right half therefore leaves that character out, and one that ends on a left
        // half still gets both bytes.
        if (shown.part == TextCell::Part::fullRight) continue;
        bytes += static_cast<char>(shown.byte1);
        if (shown.part == TextCell::Part::fullLeft) bytes += static_cast<char>(shown.byte2);
    }
    return bytes;
}

PrintResult TextScreen::printText(std::string_view shiftJis, PrintEnd end) {
    PrintResult result = writeText(shiftJis);
    switch (end) {
        case PrintEnd::lineEnd:
            // A text that exactly fills the row leaves the column at 81 without moving down, so
            // this line end advances one row, not two.
            lineEnd();
            ++result.lineEnds;
            break;
        case PrintEnd::noEnd:
            break;
        case PrintEnd::nextZone:
            result += nextZone();
            break;
    }
    return result;
}

PrintResult TextScreen::writeText(std::string_view shiftJis) {
    PrintResult result;
    const auto colour = static_cast<std::uint8_t>(colour_);
    const std::size_t size = shiftJis.size();
    // The column is kept in a local: the cells' byte stores could otherwise alias it.
    int column = column_;
    for (std::size_t at = 0; at < size;) {
        const auto byte1 = static_cast<std::uint8_t>(shiftJis[at]);
        // A lead byte at the very end of the text has no partner and is stored as a half-width
        // cell.
        const bool pair = isShiftJisLead(byte1) && at + 1 < size;
        // The common case in place: a character with room left on the row.
        if (!pair && column <= kColumns) {
            cells_[index(row_, column)] = TextCell{byte1, 0, TextCell::Part::half, colour};
            ++column;
            ++result.cellsWritten;
            ++at;
        } else if (pair && column < kColumns) {
            const auto byte2 = static_cast<std::uint8_t>(shiftJis[at + 1]);
            TextCell* cells = &cells_[index(row_, column)];
            cells[0] = TextCell{byte1, byte2, TextCell::Part::fullLeft, colour};
            cells[1] = TextCell{byte1, byte2, TextCell::Part::fullRight, colour};
            column += 2;
            result.cellsWritten += 2;
            at += 2;
        } else {
            const auto byte2 = pair ? static_cast<std::uint8_t>(shiftJis[at + 1]) : 0;
            // writeChar() works on the member column and may wrap it to 1, so the local is stored
            // before the call and read back after it.
            column_ = column;
            result += writeChar(byte1, static_cast<std::uint8_t>(byte2), pair ? 2 : 1);
            column = column_;
            at += pair ? 2 : 1;
        }
    }
    column_ = column;
    return result;
}

PrintResult TextScreen::writeChar(std::uint8_t byte1, std::uint8_t byte2, int width) {
    PrintResult result;
    // A character that would pass column 80 starts on the next row; a full-width character that
    // cannot start at column 80 leaves that cell as it was.
    if (column_ + width - 1 > kColumns) {
        lineEnd();
        ++result.lineEnds;
    }
    const auto colour = static_cast<std::uint8_t>(colour_);
    TextCell& first = cells_[index(row_, column_)];
    if (width == 1) {
        first = TextCell{byte1, 0, TextCell::Part::half, colour};
    } else {
        first = TextCell{byte1, byte2, TextCell::Part::fullLeft, colour};
        cells_[index(row_, column_ + 1)] =
            TextCell{byte1, byte2, TextCell::Part::fullRight, colour};
    }
    column_ += width;
    result.cellsWritten += width;
    return result;
}

// Printing on a row below the scrolling area also scrolls, and brings the cursor back up to the
// area's last row.
void TextScreen::lineEnd() {
    column_ = 1;
    if (row_ >= kScrollRows) {
        scroll();
        row_ = kScrollRows;
    } else {
        ++row_;
    }
}

void TextScreen::scroll() {
    const auto rowStart = [this](int row) { return cells_.begin() + index(row, 1); };
    // Copying upwards in ascending order is safe although the ranges overlap. Rows below
    // kScrollRows stay put.
    std::copy(rowStart(2), rowStart(kScrollRows + 1), rowStart(1));
    std::fill(rowStart(kScrollRows), rowStart(kScrollRows + 1), kBlankCell);
}

PrintResult TextScreen::nextZone() {
    const int c0 = column_ - 1;
    const int k = kZoneWidth - c0 % kZoneWidth;
    // From column 20, c0 is 19 and k is 9; 61 columns remain against the 23 needed, so nine spaces
    // lead to column 29.
    if (kColumns - c0 >= k + kZoneWidth) return writeText(spaces(k));
    lineEnd();
    return PrintResult{0, 1};
}

}  // namespace velmo
