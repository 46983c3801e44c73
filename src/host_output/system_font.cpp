// Looking glyphs up by code in the system font's tables.
#include "host_output/system_font.h"

#include "platform/shift_jis.h"

namespace velmo {
namespace {

// Finds a glyph by code: user-defined codes go to the live user table, others through JIS to the
// loaded tables. Shapes are returned by reference, so the blank one must outlive the call.
const GlyphRows kBlank{};

}  // namespace

SystemFont::SystemFont(FontTables tables, const UserGlyphTable& userGlyphs)
    : userGlyphs_(userGlyphs), tables_(std::move(tables)) {
    // A shorter table is filled up with blank shapes.
    tables_.fullWidth.resize(FontTables::kJisSide * FontTables::kJisSide);
}

const GlyphRows& SystemFont::fullWidth(std::uint16_t shiftJis) const {
    if (shiftJis >= UserGlyphTable::kFirstCode && shiftJis <= UserGlyphTable::kLastCode) {
        const GlyphRows* shape = userGlyphs_.find(shiftJis);
        return shape != nullptr ? *shape : kBlank;
    }
    const std::uint16_t jis = jisFromShiftJis(shiftJis);
    if (jis == 0) return kBlank;
    // JIS 0x3021 gives index 15 * kJisSide + 0, the order in which the font reader filled the
    // table.
    return tables_.fullWidth[((jis >> 8) - 0x21) * FontTables::kJisSide + ((jis & 0xFF) - 0x21)];
}

}  // namespace velmo
