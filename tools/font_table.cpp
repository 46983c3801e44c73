// font_table: reads the installed Shinonome fonts through FreeType and writes them as a C++
// source, so the programs and the web page carry the font and need neither the font package nor
// FreeType when they run.
//
//   font_table OUTPUT.cpp [FONT_DIR]
//
// FONT_DIR is the build's VELMO_FONT_DIR unless named.
//
// The source defines velmo::builtInFontTables(), declared in host_output/system_font.h.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "shinonome_fonts.h"

namespace {

void writeRows(std::ostream& out, const velmo::GlyphRows& rows) {
    out << "{";
    for (std::uint16_t row : rows) {
        if (row == 0) {
            out << "0,";
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%X,", row);
        out << hex;
    }
    out << "},\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: font_table OUTPUT.cpp [FONT_DIR]\n";
        return 2;
    }
    velmo::FontTables tables;
    try {
        tables = velmo::readShinonomeFonts(argc == 3 ? argv[2] : VELMO_FONT_DIR);
    } catch (const velmo::FontError& error) {
        std::cerr << "font_table: " << error.what() << "\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Made by font_table from the Shinonome fonts; do not edit.\n"
           "#include <algorithm>\n#include <iterator>\n\n"
           "#include \"host_output/system_font.h\"\n\n"
           "namespace velmo {\nnamespace {\n\n"
           "const GlyphRows kHalfWidth[256] = {\n";
    for (const velmo::GlyphRows& rows : tables.halfWidth) writeRows(out, rows);
    out << "};\n\nconst GlyphRows kFullWidth[" << tables.fullWidth.size() << "] = {\n";
    for (const velmo::GlyphRows& rows : tables.fullWidth) writeRows(out, rows);
    out << "};\n\n}  // namespace\n\n"
           "FontTables builtInFontTables() {\n"
           "    FontTables tables;\n"
           "    std::copy(std::begin(kHalfWidth), std::end(kHalfWidth), "
           "tables.halfWidth.begin());\n"
           "    tables.fullWidth.assign(std::begin(kFullWidth), std::end(kFullWidth));\n"
           "    return tables;\n"
           "}\n\n}  // namespace velmo\n";
    out.close();
    if (!out) {
        std::cerr << "font_table: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
