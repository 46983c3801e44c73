// glyph_compiler: turns the glyph artwork text file into a C++ source holding its pixel data, so
// the game carries its user-defined characters inside the binary.
//
//   glyph_compiler ARTWORK.txt OUTPUT.cpp
//
// The artwork is a list of blocks: a header line with the code in four hexadecimal digits and a
// name, then 16 rows of 16 pixels, '#' lit and '.' unlit. Blank lines and lines starting with ';'
// lie between blocks. A malformed block, a code defined twice or a code outside the machine's
// user-defined area is reported as FILE:LINE and nothing is written; the exit status is then 1.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRows = 16;
constexpr int kColumns = 16;

struct Glyph {
    std::uint16_t code = 0;
    std::string name;
    int line = 0;  // of the header
    std::uint16_t rows[kRows] = {};
};

struct Artwork {
    std::vector<Glyph> glyphs;
    std::vector<std::string> errors;
};

// The codes of the machine's character area: lead bytes 0xEB and 0xEC, Shift-JIS trail bytes,
// from 0xEB9F to 0xEC9E.
bool inUserArea(unsigned code) {
    const unsigned trail = code & 0xFF;
    const bool trailByte = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return code >= 0xEB9F && code <= 0xEC9E && trailByte;
}

std::string hexCode(unsigned code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", code);
    return text;
}

bool isSeparator(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos || line.front() == ';';
}

bool isPixelRow(const std::string& line) {
    return !line.empty() && line.find_first_not_of("#.") == std::string::npos;
}

// "EBED  name": four hex digits, white space, a name.
bool parseHeader(const std::string& line, Glyph& glyph) {
    if (line.size() < 6 || line.find_first_not_of("0123456789abcdefABCDEF") != 4) return false;
    const std::size_t name = line.find_first_not_of(" \t", 4);
    if (name == 4 || name == std::string::npos) return false;
    glyph.code = static_cast<std::uint16_t>(std::stoul(line.substr(0, 4), nullptr, 16));
    glyph.name = line.substr(name);
    return true;
}

class Parser {
public:
    Parser(std::string file, Artwork& artwork) : file_(std::move(file)), artwork_(artwork) {}

    void take(int number, std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (state_ == State::inBlock) return takeRow(number, line);
        if (isSeparator(line)) {
            state_ = State::between;
            return;
        }
        if (state_ == State::skipping) return;  // the rest of a block already reported
        if (isPixelRow(line))
            return error(number, "pixel row outside a block (more than 16 rows?)");
        Glyph glyph;
        if (!parseHeader(line, glyph)) {
            state_ = State::skipping;
            return error(number, "expected a block header: a code in four hex digits and a name");
        }
        glyph.line = number;
        current_ = glyph;
        rowsRead_ = 0;
        state_ = State::inBlock;
    }

    void finish() {
        if (state_ == State::inBlock) closeShort();
        if (artwork_.glyphs.empty() && artwork_.errors.empty()) {
            artwork_.errors.push_back(file_ + ": error: no glyph blocks");
        }
    }

private:
    void takeRow(int number, const std::string& line) {
        if (isSeparator(line)) return closeShort();
        if (line.size() != kColumns || !isPixelRow(line)) {
            state_ = State::skipping;
            return error(number, "a pixel row is 16 characters of '#' and '.'");
        }
        std::uint16_t bits = 0;
        for (char c : line) bits = static_cast<std::uint16_t>(bits << 1 | (c == '#' ? 1 : 0));
        current_.rows[rowsRead_++] = bits;
        if (rowsRead_ == kRows) close();
    }

    void closeShort() {
        state_ = State::between;
        error(current_.line, hexCode(current_.code) + " has " + std::to_string(rowsRead_) +
                                 " pixel rows, needs 16");
    }

    void close() {
        state_ = State::between;
        if (!inUserArea(current_.code)) {
            return error(current_.line,
                         hexCode(current_.code) + " is not a user-defined character code " +
                             "(0xEB9F..0xEC9E, trail byte 0x40..0x7E or 0x80..0xFC)");
        }
        const auto [first, added] = firstLine_.emplace(current_.code, current_.line);
        if (!added) {
            return error(current_.line, hexCode(current_.code) + " is defined twice (first at " +
                                            file_ + ":" + std::to_string(first->second) + ")");
        }
        artwork_.glyphs.push_back(current_);
    }

    void error(int number, const std::string& message) {
        artwork_.errors.push_back(file_ + ":" + std::to_string(number) + ": error: " + message);
    }

    enum class State { between, inBlock, skipping };

    std::string file_;
    Artwork& artwork_;
    std::map<std::uint16_t, int> firstLine_;
    Glyph current_;
    int rowsRead_ = 0;
    State state_ = State::between;
};

Artwork readArtwork(const std::string& file, std::istream& in) {
    Artwork artwork;
    Parser parser(file, artwork);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) parser.take(number, line);
    parser.finish();
    return artwork;
}

// A name as a comment that cannot run on into the next line.
std::string commentText(std::string name) {
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return name;
}

std::string generatedSource(const std::string& file, const std::vector<Glyph>& glyphs) {
    std::ostringstream out;
    out << "// Generated by glyph_compiler from " << std::filesystem::path(file).filename().string()
        << "; edit the artwork, not this file.\n"
        << "#include <cstdint>\n\nnamespace velmo::artwork {\n\n"
        << "extern const int kGlyphCount;\nextern const std::uint16_t kGlyphs[][17];\n\n"
        << "const int kGlyphCount = " << glyphs.size() << ";\n\n"
        << "// Each entry: the code, then its 16 rows, most significant bit leftmost.\n"
        << "const std::uint16_t kGlyphs[][17] = {\n";
    for (const Glyph& glyph : glyphs) {
        out << "    // " << commentText(glyph.name) << "\n    {" << hexCode(glyph.code);
        for (std::uint16_t row : glyph.rows) out << ", " << hexCode(row);
        out << "},\n";
    }
    out << "};\n\n}  // namespace velmo::artwork\n";
    return out.str();
}

// Written beside the target and renamed over it, so a failed run leaves no half file.
bool writeFile(const std::string& path, const std::string& text) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: glyph_compiler ARTWORK.txt OUTPUT.cpp\n";
        return 2;
    }
    const std::string input = argv[1];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": error: cannot read the artwork file\n";
        return 2;
    }
    const Artwork artwork = readArtwork(input, in);
    for (const std::string& error : artwork.errors) std::cerr << error << "\n";
    if (!artwork.errors.empty()) return 1;
    if (!writeFile(argv[2], generatedSource(input, artwork.glyphs))) {
        std::cerr << argv[2] << ": error: cannot write the generated source\n";
        return 2;
    }
    return 0;
}
