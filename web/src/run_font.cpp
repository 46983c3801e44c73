// The font a run on the page draws with: the Shinonome fonts' tables built into the program.
#include "app/machine_session.h"
#include "built_in_font.h"

namespace velmo {

std::string loadRunFont(const Options&, const UserGlyphTable& glyphs,
                        std::unique_ptr<SystemFont>& font) {
    font = std::make_unique<SystemFont>(builtInFontTables(), glyphs);
    return "";
}

}  // namespace velmo
