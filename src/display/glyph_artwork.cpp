// The game's glyph table.
#include "display/glyph_artwork.h"

namespace velmo {

const UserGlyphTable& gameGlyphs() {
    static const UserGlyphTable table;
    return table;
}

}  // namespace velmo
