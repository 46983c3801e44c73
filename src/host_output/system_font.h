// The system font: the 8 by 16 and 16 by 16 Japanese bitmap fonts of the Shinonome family,
// read once through FreeType (or handed over as tables made from them beforehand), with the
// user-defined characters taken from their own table.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "host_output/glyph_source.h"
#include "platform/user_glyphs.h"

namespace velmo {

// A font file that is missing or cannot be read; the message names the file and the package
// that provides it.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The font's shapes: the one-byte characters by code, the two-byte ones by JIS X 0208 code,
// (row - 0x21) * 94 + (cell - 0x21).
struct FontTables {
    static constexpr int kJisSide = 94;  // rows and cells of JIS X 0208, 0x21..0x7E each
    std::array<GlyphRows, 256> halfWidth{};
    std::vector<GlyphRows> fullWidth = std::vector<GlyphRows>(kJisSide * kJisSide);
};

// Reads both Shinonome fonts from the directory through FreeType; throws FontError when either
// cannot be read.
FontTables readShinonomeFonts(const std::filesystem::path& directory);

class SystemFont : public GlyphSource {
public:
    static constexpr const char* kDefaultDirectory = "/usr/share/fonts/X11/misc";
    // JIS X 0201: ASCII with the yen sign at 0x5C and the overline at 0x7E, and the half-width
    // katakana 0xA1..0xDF, as the machine's half-width characters are.
    static constexpr const char* kHalfWidthFile = "shnm8x16r.pcf.gz";
    static constexpr const char* kFullWidthFile = "shnmk16.pcf.gz";

    // Reads both fonts from the directory; throws FontError when either cannot be read. The
    // user-defined shapes are looked up in the table on every call, so it must outlive the font
    // and may be filled later.
    SystemFont(const std::filesystem::path& directory, const UserGlyphTable& userGlyphs);
    // The same shapes made beforehand, as the browser's build carries them.
    SystemFont(FontTables tables, const UserGlyphTable& userGlyphs);
    explicit SystemFont(const UserGlyphTable& userGlyphs)
        : SystemFont(kDefaultDirectory, userGlyphs) {}
    SystemFont(const std::filesystem::path&, UserGlyphTable&&) = delete;
    SystemFont(FontTables, UserGlyphTable&&) = delete;
    explicit SystemFont(UserGlyphTable&&) = delete;

    const GlyphRows& halfWidth(std::uint8_t code) const override { return tables_.halfWidth[code]; }
    const GlyphRows& fullWidth(std::uint16_t shiftJis) const override;
    const FontTables& tables() const { return tables_; }

private:
    const UserGlyphTable& userGlyphs_;
    FontTables tables_;
};

}  // namespace velmo
