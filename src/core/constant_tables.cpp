// The constant tables, laid out as the machine loads them.
#include "core/constant_tables.h"

#include <initializer_list>

namespace velmo {
namespace {

struct SymbolGlyphs {
    int colour;
    std::uint16_t top[3];
    std::uint16_t bottom[3];
    bool threeWide;  // symbols 1 and 2 fill six columns; the others are framed by two spaces
};

// Symbol 5's lower half uses 0xEBC8/0xEBC9 though its upper half is 0xEBEB/0xEBEC.
constexpr SymbolGlyphs kSymbolGlyphs[kSymbols + 1] = {
    {},
    {4, {0xEBED, 0xEBEE, 0xEBEF}, {0xEBF0, 0xEBF1, 0xEBF2}, true},
    {7, {0xEBE1, 0xEBE2, 0xEBE3}, {0xEBE4, 0xEBE5, 0xEBE6}, true},
    {6, {0xEBB3, 0xEBB4}, {0xEBB5, 0xEBB6}, false},
    {1, {0xEBA7, 0xEBA8}, {0xEBA9, 0xEBAA}, false},
    {2, {0xEBEB, 0xEBEC}, {0xEBC8, 0xEBC9}, false},
    {6, {0xEBAB, 0xEBAC}, {0xEBAD, 0xEBAE}, false},
    {4, {0xEBAF, 0xEBB0}, {0xEBB1, 0xEBB2}, false},
};

constexpr int kReelStrips[kReels][kStops] = {
    {6, 4, 3, 5, 2, 6, 1, 6, 4, 3, 5, 2, 7, 1, 6, 4, 3, 5, 2, 7, 1},
    {7, 3, 4, 5, 7, 3, 4, 6, 7, 2, 3, 4, 5, 7, 3, 4, 6, 7, 3, 4, 1},
    {2, 6, 4, 3, 5, 6, 4, 3, 5, 6, 4, 3, 5, 6, 4, 3, 5, 6, 4, 3, 1},
};

// Extra stops of the left reel while a bonus flag is pending: big bonus, then regular bonus.
constexpr int kLeftBonusSlides[2][kStops] = {
    {0, 0, 2, 3, 0, 1, 0, 1, 0, 3, 4, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0},
    {0, 0, 2, 3, 0, 1, 0, 1, 0, 3, 4, 0, 0, 0, 0, 0, 3, 2, 0, 2, 0},
};

// Per setting 1..6: the big-bonus threshold, then the regular-bonus one (counts out of 8192).
constexpr int kBonusThresholds[6][2] = {{20, 13}, {27, 15}, {34, 19}, {36, 28}, {36, 38}, {37, 50}};

std::string glyphRow(const std::uint16_t (&codes)[3], bool threeWide) {
    if (threeWide) return glyphs({codes[0], codes[1], codes[2]});
    return " " + glyphs({codes[0], codes[1]}) + " ";
}

}  // namespace

std::string glyph(std::uint16_t code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string glyphs(std::initializer_list<std::uint16_t> codes) {
    std::string text;
    for (std::uint16_t code : codes) text += glyph(code);
    return text;
}

void fillSymbolGlyphs(GameState& g) {
    for (int s = 1; s <= kSymbols; ++s) {
        g.SymbolColour[s] = static_cast<int16>(kSymbolGlyphs[s].colour);
        g.SymbolTopRow[s] = glyphRow(kSymbolGlyphs[s].top, kSymbolGlyphs[s].threeWide);
        g.SymbolBottomRow[s] = glyphRow(kSymbolGlyphs[s].bottom, kSymbolGlyphs[s].threeWide);
    }
}

void loadConstantTables(GameState& g) {
    for (int r = 1; r <= kReels; ++r)
        for (int p = 1; p <= kStops; ++p)
            g.ReelStrip[r][p] = static_cast<int16>(kReelStrips[r - 1][p - 1]);
    for (int r = 1; r <= kReels; ++r)
        for (int i = 0; i < kPaddedStops; ++i)
            g.PaddedStrip[r][i] = g.ReelStrip[r][(i - 2 + 2 * kStops - 1) % kStops + 1];
    for (int r = 1; r <= kReels; ++r)
        for (int p = 1; p <= kStops; ++p) g.GlyphVariant[r][p] = 1;
    for (int t = 1; t <= 2; ++t)
        for (int p = 1; p <= kStops; ++p)
            g.LeftBonusSlide[t][p] = static_cast<int16>(kLeftBonusSlides[t - 1][p - 1]);
    for (int s = 1; s <= 6; ++s)
        for (int k = 1; k <= 2; ++k)
            g.BonusThreshold[k][s] = static_cast<int16>(kBonusThresholds[s - 1][k - 1]);
}

}  // namespace velmo
