// The Shinonome fonts carried in the page's program, made at build time by tools/font_table.
#pragma once

#include "platform/system_font.h"

namespace velmo {

FontTables builtInFontTables();

}  // namespace velmo
