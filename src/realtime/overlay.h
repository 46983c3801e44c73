// The player's layer over the game's picture, in the window and on the page: the help pages (F1)
// and short notices (sound, volume, fullscreen, screenshot, pause, the record saved). It is drawn
// on the front end's copy of the picture only, so the game's screen and the screenshots never
// show it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host_output/glyph_source.h"
#include "platform/program_clock.h"

namespace velmo {

// A piece of text at a column (of 8 pixels) in a colour, in UTF-8: ASCII and full-width
// Japanese, drawn with the system font.
struct OverlayText {
    int column = 0;
    std::uint32_t rgb = 0xFFFFFF;
    std::string utf8;
};
using OverlayLine = std::vector<OverlayText>;
using OverlayPage = std::vector<OverlayLine>;

class Overlay {
public:
    // How long a notice stays.
    static constexpr Nanoseconds kNoticeTime = 2'500'000'000;
    // A notice time for notices that stay until the next one takes their place.
    static constexpr Nanoseconds kNoticeHeld = std::numeric_limits<Nanoseconds>::max();
    // The help has at most this many lines a page, the 25 rows of the screen less a margin.
    static constexpr int kPageLines = 24;

    explicit Overlay(std::vector<OverlayPage> helpPages, Nanoseconds noticeTime = kNoticeTime)
        : pages_(std::move(helpPages)), noticeTime_(noticeTime) {}

    // The help's first page, the next, and then none.
    void nextHelpPage();
    void closeHelp() {
        page_.reset();
        ++changes_;
    }
    bool helpShown() const { return page_.has_value(); }

    // A notice of one or two lines, for the notice time from `now`.
    void notice(std::vector<std::string> lines, Nanoseconds now);
    // A notice that stays until it is taken away (the pause, the end of the game).
    void standingNotice(std::vector<std::string> lines) {
        standing_ = std::move(lines);
        ++changes_;
    }
    void clearStandingNotice() {
        standing_.clear();
        ++changes_;
    }

    // A line at the foot shown while nothing else is ("" for none).
    void hint(std::string line) {
        hint_ = std::move(line);
        ++changes_;
    }
    bool hintShown() const { return !hint_.empty(); }

    // Whether anything is shown at `now`, and when what is shown next changes by itself.
    bool shows(Nanoseconds now) const;
    // A number that differs whenever what is shown differs.
    std::uint64_t look(Nanoseconds now) const;
    std::optional<Nanoseconds> nextChange(Nanoseconds now) const;

    // Draws over a 640x400 picture of 0x00RRGGBB.
    void draw(std::uint32_t* picture, const GlyphSource& font, Nanoseconds now) const;

private:
    std::vector<OverlayPage> pages_;
    Nanoseconds noticeTime_;
    std::optional<std::size_t> page_;
    std::vector<std::string> notice_;
    Nanoseconds noticeUntil_ = 0;
    std::vector<std::string> standing_;
    std::string hint_;
    std::uint64_t changes_ = 0;
};

// Draws `utf8` with its top left at pixel (x, y) of a 640x400 picture; what falls outside is cut.
void drawOverlayText(std::uint32_t* picture, const GlyphSource& font, int x, int y,
                     std::uint32_t rgb, const std::string& utf8);

}  // namespace velmo
