// The machine's constant tables: symbol glyphs and colours, reel strips, glyph sets, the left
// reel's bonus slides and the bonus thresholds per setting.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/game_state.h"

namespace velmo {

// The two bytes of a full-width glyph code, high byte first, as printed.
std::string glyph(std::uint16_t code);
// Several glyph codes one after the other.
std::string glyphs(std::initializer_list<std::uint16_t> codes);

// Start-up steps 2 and 3: the symbol glyph table, then the four tables in load order.
void fillSymbolGlyphs(GameState& g);
void loadConstantTables(GameState& g);

}  // namespace velmo
