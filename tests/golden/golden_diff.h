// What a golden run's output differs in, told readably: the file, its first differing line and,
// for a JSON line, the first field whose value differs.
#pragma once

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velmo::golden {

// A JSON text's scalar values with their paths ("cells[2].small_wins.7-7.games"), in text order.
using JsonFields = std::vector<std::pair<std::string, std::string>>;

namespace diff_detail {

// Flattens a JSON text by recursive descent into paths and values, which describeJsonDifference()
// then compares place by place. value() looks at the next character and hands objects to members()
// and arrays to elements(), which call value() again with a longer path. They share one read
// position that only moves forward, so an object serves for a single flatten(). After a failure
// the position and the fields are left half done, and flatten() drops them.
class JsonFlattener {
public:
    explicit JsonFlattener(const std::string& text) : text_(text) {}

    std::optional<JsonFields> flatten() {
        JsonFields fields;
        if (!value("", fields)) return std::nullopt;
        skipSpace();
        // Anything but space after the first value makes the whole text count as not JSON, as in
        // "1 2".
        if (at_ != text_.size()) return std::nullopt;
        return fields;
    }

private:
    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // On a mismatch only the space before the character is used up, so a caller can try one
    // character after another.
    bool take(char c) {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            // A backslash is copied here and the character after it below, so an escaped quote
            // does not end the string. Escapes stay as written and are not decoded.
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) out += text_[at_++];
            out += text_[at_++];
        }
        if (at_ >= text_.size()) return std::nullopt;
        ++at_;
        return out;
    }
    bool members(const std::string& path, JsonFields& fields) {
        // An empty object adds no field, and neither does an empty array.
        if (take('}')) return true;
        do {
            const auto key = string();
            if (!key || !take(':')) return false;
            // A top-level key has no dot before it: "x" inside "cells" becomes "cells.x", while
            // "cells" stays as it is.
            if (!value(path.empty() ? *key : path + "." + *key, fields)) return false;
        } while (take(','));
        return take('}');
    }
    bool elements(const std::string& path, JsonFields& fields) {
        if (take(']')) return true;
        int index = 0;
        do {
            if (!value(path + "[" + std::to_string(index++) + "]", fields)) return false;
        } while (take(','));
        return take(']');
    }
    bool value(const std::string& path, JsonFields& fields) {
        skipSpace();
        if (take('{')) return members(path, fields);
        if (take('[')) return elements(path, fields);
        // The quote is only looked at, because string() takes it itself.
        if (at_ < text_.size() && text_[at_] == '"') {
            const auto s = string();
            if (!s) return false;
            // The quotes go back on so that the string "1" and the number 1 stay different.
            fields.emplace_back(path, "\"" + *s + "\"");
            return true;
        }
        // Numbers, true, false and null are kept as plain text up to the next comma, bracket or
        // space. Their spelling counts, so 1 and 1.0 differ.
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']' &&
               !std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
        // Nothing was read where a value had to be, as after the comma in "[1,]".
        if (at_ == start) return false;
        fields.emplace_back(path, text_.substr(start, at_ - start));
        return true;
    }

    // A reference, so the text must outlive the flattener; jsonFields() uses both within one
    // expression.
    const std::string& text_;
    std::size_t at_ = 0;
};

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A last line end adds no empty line: "a\nb\n" and "a\nb" both give two lines. A carriage
    // return stays part of its line.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

inline std::string shortened(const std::string& line) {
    constexpr std::size_t kShown = 160;
    return line.size() <= kShown ? line : line.substr(0, kShown) + "...";
}

}  // namespace diff_detail

inline std::optional<JsonFields> jsonFields(const std::string& text) {
    return diff_detail::JsonFlattener(text).flatten();
}

// The first field of two JSON texts that differs, named, with both values; empty when the two
// hold the same fields or either is not JSON.
inline std::string describeJsonDifference(const std::string& expected, const std::string& actual) {
    const auto want = jsonFields(expected);
    const auto got = jsonFields(actual);
    if (!want || !got) return "";
    // Running to the longer list lets a field that only one side has be reported.
    for (std::size_t i = 0; i < want->size() || i < got->size(); ++i) {
        const bool hasWant = i < want->size();
        const bool hasGot = i < got->size();
        if (hasWant && hasGot && (*want)[i] == (*got)[i]) continue;
        if (hasWant && hasGot && (*want)[i].first == (*got)[i].first) {
            return "field " + (*want)[i].first + ": expected " + (*want)[i].second + ", actual " +
                   (*got)[i].second;
        }
        // The paths part here, as when a field was left out: a, b against b gives "expected a,
        // actual b". Later fields are not matched up again.
        if (hasWant && hasGot) {
            return "fields differ: expected " + (*want)[i].first + ", actual " + (*got)[i].first;
        }
        return hasWant ? "field " + (*want)[i].first + " is missing"
                       : "field " + (*got)[i].first + " is extra";
    }
    return "";
}

// Empty when the two are the same; else the file's first differing line, both versions of it and,
// for JSON, the first differing field.
inline std::string describeDifference(const std::string& file, const std::string& expected,
                                      const std::string& actual) {
    if (expected == actual) return "";
    const auto want = diff_detail::lines(expected);
    const auto got = diff_detail::lines(actual);
    std::size_t line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
    std::ostringstream out;
    out << file << " differs at line " << line + 1 << " (expected " << want.size()
        << " lines, actual " << got.size() << ")\n";
    // Past the end an empty string stands in for the line. It does not parse as JSON, so no field
    // is named, and "<end>" is printed in its place.
    const std::string wantLine = line < want.size() ? want[line] : "";
    const std::string gotLine = line < got.size() ? got[line] : "";
    out << "  expected: " << (line < want.size() ? diff_detail::shortened(wantLine) : "<end>")
        << "\n  actual:   " << (line < got.size() ? diff_detail::shortened(gotLine) : "<end>")
        << "\n";
    // When "x\n" meets "x", the split lines are all equal and both sides have run out, which leads
    // to the note about line ends below.
    if (const std::string field = describeJsonDifference(wantLine, gotLine); !field.empty()) {
        out << "  " << field << "\n";
    } else if (wantLine == gotLine) {
        out << "  (the lines differ only in their line ends or the file's last line end)\n";
    }
    return out.str();
}

}  // namespace velmo::golden
