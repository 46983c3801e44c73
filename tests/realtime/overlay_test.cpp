// The window's overlay: the help's pages in turn, notices that go by themselves (or are held
// till the next), a standing notice under them, and text drawn with the system font over a darkened
// picture.
#include "realtime/overlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/text_translations.h"
#include "host_output/compositor.h"
#include "realtime/help_pages.h"

namespace velmo {
namespace {

constexpr Nanoseconds kSecond = 1'000'000'000;

// Every glyph a full block, so drawn text shows as solid cells.
class BlockFont final : public GlyphSource {
public:
    // All 16 rows get all 16 bits set, so a drawn cell can be checked at any of its dots.
    BlockFont() { block_.fill(0xFFFF); }
    const GlyphRows& halfWidth(std::uint8_t code) const override {
        // The space stays blank so that gaps in a text do not light up. Other codes look alike, so
        // the tests see where text is drawn but not which text.
        return code == ' ' ? blank_ : block_;
    }
    const GlyphRows& fullWidth(std::uint16_t) const override { return block_; }

private:
    GlyphRows block_{};
    GlyphRows blank_{};
};

TEST(Overlay, HelpPagesComeInTurnAndThenGo) {
    // Two empty pages are enough, because only their turn matters here. The third call goes past
    // the last page and hides the help.
    Overlay overlay({OverlayPage{}, OverlayPage{}});
    EXPECT_FALSE(overlay.shows(0));
    const auto none = overlay.look(0);
    overlay.nextHelpPage();
    EXPECT_TRUE(overlay.helpShown());
    const auto first = overlay.look(0);
    overlay.nextHelpPage();
    EXPECT_TRUE(overlay.helpShown());
    // look() must change although both pages have the same content, as it tells whether the
    // picture has to be drawn again.
    EXPECT_NE(overlay.look(0), first);
    overlay.nextHelpPage();
    EXPECT_FALSE(overlay.helpShown());
    EXPECT_NE(overlay.look(0), none) << "a change is a change even back to nothing";
}

TEST(Overlay, ANoticeGoesByItselfAndAStandingOneStays) {
    Overlay overlay({});
    overlay.standingNotice({"Paused"});
    overlay.notice({"Volume 50"}, 10 * kSecond);
    // The notice ends at 10 s plus kNoticeTime. At exactly that moment it is already gone, so the
    // look differs from the one at 11 s and no further change lies ahead: the standing notice has
    // no end of its own.
    EXPECT_EQ(overlay.nextChange(10 * kSecond), 10 * kSecond + Overlay::kNoticeTime);
    const auto during = overlay.look(11 * kSecond);
    EXPECT_NE(overlay.look(10 * kSecond + Overlay::kNoticeTime), during);
    EXPECT_FALSE(overlay.nextChange(10 * kSecond + Overlay::kNoticeTime).has_value());
    EXPECT_TRUE(overlay.shows(100 * kSecond)) << "the standing notice";
    overlay.clearStandingNotice();
    EXPECT_FALSE(overlay.shows(100 * kSecond));
}

TEST(Overlay, AHeldNoticeStaysUntilTheNextTakesItsPlace) {
    // With kNoticeHeld as the notice time there is no timed end; only a newer notice changes the
    // look.
    Overlay overlay({}, Overlay::kNoticeHeld);
    overlay.notice({"Volume 40"}, 10 * kSecond);
    const Nanoseconds muchLater = 10 * kSecond + 1000 * Overlay::kNoticeTime;
    EXPECT_TRUE(overlay.shows(muchLater));
    EXPECT_EQ(overlay.look(muchLater), overlay.look(10 * kSecond)) << "nothing went by itself";
    const auto first = overlay.look(muchLater);
    overlay.notice({"Volume 50"}, muchLater);
    EXPECT_NE(overlay.look(muchLater), first);
    // The latest moment before kNoticeHeld itself. The notice must both count as shown and really
    // be drawn then.
    EXPECT_TRUE(overlay.shows(Overlay::kNoticeHeld - 1));
    std::vector<std::uint32_t> picture(kFramePixels, 0xFFFFFF);
    overlay.draw(picture.data(), BlockFont(), Overlay::kNoticeHeld - 1);
    // The first dot of the bottom line. White is darkened to an eighth: 0xFF / 8 gives 0x1F in
    // each colour part.
    EXPECT_EQ(picture[(kFrameHeight - 1) * kFrameWidth], 0x1F1F1Fu) << "the notice's band";
}

TEST(Overlay, ANoticeDarkensTheFootOfThePictureAndIsCentredThere) {
    Overlay overlay({});
    overlay.notice({"ab"}, 0);
    std::vector<std::uint32_t> picture(kFramePixels, 0xFFFFFF);
    overlay.draw(picture.data(), BlockFont(), 0);
    // The top is untouched, the band at the foot darkened, the two cells lit in its middle.
    EXPECT_EQ(picture[0], 0xFFFFFFu);
    // 19 lines above the foot, so the 16 glyph rows end three lines above the bottom edge. The
    // checks use a line three below the glyph's top.
    const int textTop = kFrameHeight - 16 - 8 + 5;
    EXPECT_EQ(picture[(textTop + 3) * kFrameWidth + 10], 0x1F1F1Fu);
    // Two half-width cells are 16 dots wide. Centred in 640 dots they start at (640 - 16) / 2 =
    // 312 and end at 327; the dots at 311 and 328 must still show the dark band.
    for (int x = 312; x < 328; ++x) EXPECT_EQ(picture[(textTop + 3) * kFrameWidth + x], 0xFFFF00u);
    EXPECT_EQ(picture[(textTop + 3) * kFrameWidth + 311], 0x1F1F1Fu);
    EXPECT_EQ(picture[(textTop + 3) * kFrameWidth + 328], 0x1F1F1Fu);
}

TEST(Overlay, TheHelpFitsTheScreenAndNamesEveryMessage) {
    const auto pages = helpPages(DefaultActionKeys());
    // The pages are checked below only if there are at least two; with none, the loops would pass
    // without looking at anything.
    ASSERT_GE(pages.size(), 2u);
    std::size_t messages = 0;
    for (const OverlayPage& page : pages) {
        EXPECT_LE(static_cast<int>(page.size()), Overlay::kPageLines);
        for (const OverlayLine& line : page) {
            for (const OverlayText& text : line) {
                // Each piece within the 80 columns (full-width characters count two).
                EXPECT_LE(text.column + screenCells(text.utf8), 80) << text.utf8;
                // Each match of a text piece with a message's Japanese text adds one. A message
                // left out of the help makes the total too small, and one listed twice makes it
                // too large. The text must match as a whole, not as part of a longer piece.
                for (const Translation& t : translations()) messages += text.utf8 == t.japanese;
            }
        }
    }
    EXPECT_EQ(messages, translations().size());
}

}  // namespace
}  // namespace velmo
