// The font a run draws with: the Shinonome fonts read from the options' font folder.
#include "app/machine_session.h"

namespace velmo {

std::string loadRunFont(const Options& options, const UserGlyphTable& glyphs,
                        std::unique_ptr<SystemFont>& font) {
    try {
        font = std::make_unique<SystemFont>(options.fontDir, glyphs);
    } catch (const FontError& error) {
        return error.what();
    }
    return "";
}

}  // namespace velmo
