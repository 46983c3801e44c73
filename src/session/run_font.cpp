// The font a run draws with: the Shinonome fonts' tables built into the program, the same in the
// programs and the web page, so a run needs no font files.
#include "session/machine_session.h"

namespace velmo {

std::string loadRunFont(const Options&, const UserGlyphTable& glyphs,
                        std::unique_ptr<SystemFont>& font) {
    font = std::make_unique<SystemFont>(glyphs);
    return "";
}

}  // namespace velmo
