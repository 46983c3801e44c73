// The Shinonome fonts carried in the page's program, made at build time by tools/font_table.
#pragma once

#include "host_output/system_font.h"

namespace velmo {

FontTables builtInFontTables();

}  // namespace velmo
