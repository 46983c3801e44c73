// The game's glyph table, filled from the artwork compiled out of assets/glyphs.txt at build time.
#include "display/glyph_artwork.h"

#include <algorithm>
#include <cstdint>

namespace velmo {
namespace artwork {

// In the generated source: each entry is a code followed by its 16 rows.
extern const int kGlyphCount;
extern const std::uint16_t kGlyphs[][17];

}  // namespace artwork

namespace {

UserGlyphTable buildTable() {
    UserGlyphTable table;
    for (int i = 0; i < artwork::kGlyphCount; ++i) {
        const std::uint16_t* entry = artwork::kGlyphs[i];
        GlyphRows rows;
        std::copy(entry + 1, entry + 17, rows.begin());
        table.define(entry[0], rows);
    }
    return table;
}

}  // namespace

const UserGlyphTable& gameGlyphs() {
    static const UserGlyphTable table = buildTable();
    return table;
}

}  // namespace velmo
