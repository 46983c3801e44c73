// Padding by display width.
#include "sim/text_columns.h"

#include <algorithm>

namespace velmo::sim {

// Collects rows of cells and lines them up only on writing, when each column's width is the
// largest displayWidth in it, head included. The head is always row 0 and fixes the number of
// columns.
std::size_t displayWidth(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

TextColumns::TextColumns(std::vector<std::string> head, std::vector<std::size_t> textColumns)
    : left_(head.size(), false) {
    for (std::size_t c : textColumns)
        if (c < left_.size()) left_[c] = true;
    rows_.push_back(std::move(head));
}

void TextColumns::addRow(std::vector<std::string> row) {
    // A short row gets empty cells and a long one loses its extra ones, so write can index widths
    // and left_ by any cell's column.
    row.resize(rows_.front().size());
    rows_.push_back(std::move(row));
}

void TextColumns::write(std::ostream& out) const {
    std::vector<std::size_t> widths(rows_.front().size(), 0);
    for (const auto& row : rows_)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], displayWidth(row[c]));
    auto writeRow = [&](const std::vector<std::string>& row) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(widths[c] - displayWidth(row[c]), ' ');
            if (c > 0) line += "  ";
            line += left_[c] ? row[c] + pad : pad + row[c];
        }
        // Drops the padding after a left-aligned last column. In an all-blank line the search
        // gives npos, and npos + 1 is 0, so the whole line goes.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };
    writeRow(rows_.front());
    std::vector<std::string> rule;
    for (std::size_t width : widths) rule.push_back(std::string(width, '-'));
    writeRow(rule);
    for (std::size_t r = 1; r < rows_.size(); ++r) writeRow(rows_[r]);
}

}  // namespace velmo::sim
