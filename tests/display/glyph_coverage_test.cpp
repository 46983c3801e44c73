// Every user-defined character the game prints has its artwork, and the artwork holds nothing
// else. The printed codes are found by drawing every display in every state it can show and
// reading the text screen, not from a list kept by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "display/cabinet.h"
#include "display/glyph_artwork.h"
#include "display/lamps.h"
#include "display/reel_window.h"
#include "display_machine.h"
#include "payout/payout_delivery.h"
#include "platform/user_glyphs.h"

namespace velmo {
namespace {

using Codes = std::set<std::uint16_t>;

class GlyphCoverage : public ::testing::Test {
protected:
    // The user-defined codes now on the screen join the printed ones.
    void collect() {
        for (const TextCell& cell : machine.screen.text().cells()) {
            if (cell.part != TextCell::Part::fullLeft) continue;
            const std::uint16_t code = cell.shiftJis();
            if (code >= UserGlyphTable::kFirstCode && code <= UserGlyphTable::kLastCode) {
                printed.insert(code);
            }
        }
    }

    void drawEverything() {
        Machine& g = machine.g;
        drawCabinet(g);
        collect();
        for (int reel = 1; reel <= kReels; ++reel) g.ReelState[reel] = 0;
        for (int stop = 1; stop <= kStops; ++stop) {
            drawReelWindow(g, stop, stop, stop);
            collect();
        }
        for (int mode : {0, 1, 2}) {
            drawBonusLamp(g, mode);
            collect();
        }
        for (int mask : {0, 31}) {
            drawLineLamps(g, mask);
            collect();
        }
        for (int paid = 0; paid <= 999; ++paid) {
            drawPaidCounter(g, paid);
            collect();
        }
        for (int medals : {0, 1111, 2222, 3333, 4444, 5555, 6666, 7777, 8888, 9999, 30000}) {
            g.Medals = static_cast<int16>(medals);
            drawMedalCounter(g);
            collect();
        }
        for (int remaining = 365; remaining >= 1; --remaining) {
            scrollMarquee(g, remaining);
            collect();
        }
    }

    static Codes artworkCodes() {
        Codes codes;
        for (unsigned code = UserGlyphTable::kFirstCode; code <= UserGlyphTable::kLastCode;
             ++code) {
            if (gameGlyphs().defined(static_cast<std::uint16_t>(code))) {
                codes.insert(static_cast<std::uint16_t>(code));
            }
        }
        return codes;
    }

    testing::DisplayMachine machine;
    Codes printed;
};

TEST_F(GlyphCoverage, EveryPrintedCodeHasArtwork) {
    drawEverything();
    for (std::uint16_t code : printed) {
        EXPECT_TRUE(gameGlyphs().defined(code)) << std::hex << "0x" << code << " has no glyph";
    }
}

TEST_F(GlyphCoverage, TheGamePrints103UserDefinedCodes) {
    drawEverything();
    EXPECT_EQ(printed.size(), 103u);
    for (std::uint16_t code : printed) {
        EXPECT_GE(code, 0xEBA7) << std::hex << code;
        EXPECT_LE(code, 0xEC88) << std::hex << code;
    }
}

TEST_F(GlyphCoverage, ArtworkHoldsOnlyPrintedCodes) {
    drawEverything();
    EXPECT_EQ(artworkCodes(), printed);
}

// A glyph with no lit pixel would show nothing on the screen.
TEST_F(GlyphCoverage, EveryGlyphHasPixels) {
    for (std::uint16_t code : artworkCodes()) {
        const GlyphRows& rows = *gameGlyphs().find(code);
        bool lit = false;
        for (std::uint16_t row : rows) lit = lit || row != 0;
        EXPECT_TRUE(lit) << std::hex << "0x" << code << " is blank";
    }
}

}  // namespace
}  // namespace velmo
