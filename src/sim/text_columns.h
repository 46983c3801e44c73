// Columns of text lined up for a terminal: each column as wide as its widest cell, counted in
// characters rather than bytes, so "×" takes one column like any letter.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmo::sim {

// The characters `text` shows in a terminal: UTF-8 continuation bytes do not count.
std::size_t displayWidth(const std::string& text);

class TextColumns {
public:
    // Numbers are aligned to the right; the columns counted in `textColumns` hold words and
    // are aligned to the left.
    explicit TextColumns(std::vector<std::string> head, std::vector<std::size_t> textColumns = {});
    void addRow(std::vector<std::string> row);
    // The head, a rule of dashes and the rows; two spaces between columns.
    void write(std::ostream& out) const;

private:
    std::vector<std::vector<std::string>> rows_;  // the head first
    std::vector<bool> left_;
};

}  // namespace velmo::sim
