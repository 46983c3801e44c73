// The shapes of the user-defined characters the game prints: reel and panel symbols, digits,
// lamps and lettering. On the machine they lived in its character area; here they are ours.
#pragma once

#include "platform/user_glyphs.h"

namespace velmo {

// Every glyph of the game's artwork, built once.
const UserGlyphTable& gameGlyphs();

}  // namespace velmo
