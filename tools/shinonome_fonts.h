// Reading the installed Shinonome bitmap fonts through FreeType into the system font's tables,
// at build time: font_table writes what this reads as the table built into the programs.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "host_output/system_font.h"

namespace velmo {

// A font file that is missing or cannot be read; the message names the file and the package
// that provides it.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ShinonomeFiles {
    // JIS X 0201: ASCII with the yen sign at 0x5C and the overline at 0x7E, and the half-width
    // katakana 0xA1..0xDF, as the machine's half-width characters are.
    static constexpr const char* kHalfWidthFile = "shnm8x16r.pcf.gz";
    static constexpr const char* kFullWidthFile = "shnmk16.pcf.gz";
};

// Reads both Shinonome fonts from the directory; throws FontError when either cannot be read.
FontTables readShinonomeFonts(const std::filesystem::path& directory);

}  // namespace velmo
