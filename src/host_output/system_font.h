// The system font: the 8 by 16 and 16 by 16 Japanese bitmap fonts of the Shinonome family, as
// tables made from them at build time (tools/font_table) and built into the program, with the
// user-defined characters taken from their own table.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host_output/glyph_source.h"
#include "platform/user_glyphs.h"

namespace velmo {

// The font's shapes: the one-byte characters by code, the two-byte ones by JIS X 0208 code,
// (row - 0x21) * 94 + (cell - 0x21).
struct FontTables {
    static constexpr int kJisSide = 94;  // rows and cells of JIS X 0208, 0x21..0x7E each
    std::array<GlyphRows, 256> halfWidth{};
    std::vector<GlyphRows> fullWidth = std::vector<GlyphRows>(kJisSide * kJisSide);
};

// The Shinonome fonts' tables built into the program (the build tree's font_table_data.cpp).
FontTables builtInFontTables();

class SystemFont : public GlyphSource {
public:
    // The user-defined shapes are looked up in the table on every call, so it must outlive the
    // font and may be filled later.
    SystemFont(FontTables tables, const UserGlyphTable& userGlyphs);
    // The tables built into the program.
    explicit SystemFont(const UserGlyphTable& userGlyphs)
        : SystemFont(builtInFontTables(), userGlyphs) {}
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
