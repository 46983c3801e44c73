// How long a whole frame takes to compose, and how long the reel window's text takes to print
// through the screen services.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host_output/compositor.h"
#include "platform/program_clock.h"
#include "platform/screen_services.h"

namespace velmo {
namespace {

// Every glyph with a different dense shape, so no row can be skipped as blank.
class DenseGlyphs : public GlyphSource {
public:
    DenseGlyphs() {
        for (std::size_t code = 0; code < half_.size(); ++code) {
            for (std::size_t row = 0; row < 16; ++row) {
                // The sum is cut to 8 bits and moved up a byte, so a half-width row has pixels
                // only in the upper half of its word: code 65, row 1 gives 2416, cut to 0x70 and
                // stored as 0x7000.
                half_[code][row] = static_cast<std::uint16_t>(((code * 37 + row * 11) & 0xFF) << 8);
            }
        }
        for (std::size_t row = 0; row < 16; ++row) {
            // From row 14 on the product passes 16 bits and the cast drops the excess; row 1 gives
            // 0x890B.
            full_[row] = static_cast<std::uint16_t>(0x9A5C ^ (row * 0x1357));
        }
    }
    const GlyphRows& halfWidth(std::uint8_t code) const override { return half_[code]; }
    // The code is ignored: one shape serves all full-width characters.
    const GlyphRows& fullWidth(std::uint16_t) const override { return full_; }

private:
    std::array<GlyphRows, 256> half_{};
    GlyphRows full_{};
};

void BM_ComposeFullFrame(benchmark::State& state) {
    ProgramClock clock;
    ScreenServices screen(clock);
    screen.drawLine(0, 0, 639, 399, 1, LineShape::box);
    screen.drawLine(100, 100, 500, 300, 3, LineShape::filledBox);
    // 25 rows of mixed text: half-width, full-width, reversed and blinking.
    for (int row = 1; row <= 25; ++row) {
        screen.locate(row, 1);
        screen.setTextColour(row % 32);
        std::string text;
        for (int i = 0; i < 20; ++i) text += static_cast<char>('A' + (row + i) % 26);
        // Twenty two-byte characters between two runs of 20 single bytes make 80 bytes, which fill
        // the 80 columns at one cell a byte.
        for (int i = 0; i < 20; ++i) text += "\xEB\xA7";
        for (int i = 0; i < 20; ++i) text += static_cast<char>('a' + (row * i) % 26);
        screen.printText(text, PrintEnd::noEnd);
    }
    DenseGlyphs glyphs;
    // Made once before the loop, so that its allocation stays out of the timing.
    std::vector<std::uint32_t> frame(kFramePixels);
    bool blink = false;
    for (auto _ : state) {
        composeFrame(screen.text(), screen.graphics(), glyphs, blink, frame.data());
        // Alternating the phase makes the reported time an average over both blink states.
        blink = !blink;
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeFullFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawReelWindowText(benchmark::State& state) {
    ProgramClock clock;
    ScreenServices screen(clock);
    const std::string row = "\xEB\xA7\xEB\xA8\xEB\xA9";
    for (auto _ : state) {
        for (int reel = 0; reel < 3; ++reel) {
            for (int line = 0; line < 16; ++line) {
                if (line % 2 == 0 || line == 15) screen.setTextColour(1 + line % 7);
                screen.locate(5 + line, 40 + 8 * reel);
                screen.printText(row, PrintEnd::noEnd);
            }
        }
        benchmark::DoNotOptimize(screen.changeCount());
    }
}
BENCHMARK(BM_DrawReelWindowText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmo
