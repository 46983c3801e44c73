// The 640 by 400 graphics screen: a palette index per pixel, the eight-entry palette, and the
// line, box, filled box and border fill drawing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velmo {

enum class LineShape { line, box, filledBox };

class GraphicsScreen {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 400;
    static constexpr int kColours = 8;

    GraphicsScreen();

    // Every pixel index 0; the palette stays.
    void clear();
    // A line, the outline of a box or a filled box in palette index `colour` (0..7). Lines and
    // outlines follow `pattern` from its most significant bit; points off the screen are skipped.
    // A colour outside 0..7 or an unknown shape is ERR=5.
    void drawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape,
                  std::uint16_t pattern = 0xFFFF);
    // Fills the area around (x, y) up to pixels of `borderColour`, through the four side
    // neighbours. Colours outside 0..7 are ERR=5; a seed off the screen or on the border does
    // nothing.
    void paint(int x, int y, int fillColour, int borderColour);
    // Entry and colour 0..7, otherwise ERR=5.
    void setPalette(int entry, int colour);

    // The caller keeps to 0..639, 0..399.
    std::uint8_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
    // Row by row from the top left, kWidth * kHeight indexes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The colour number (0..7) an entry shows.
    int palette(int entry) const { return palette_[static_cast<std::size_t>(entry)]; }
    static bool onScreen(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

private:
    static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }
    void line(int x1, int y1, int x2, int y2, std::uint8_t colour, std::uint16_t pattern);
    void filledBox(int x1, int y1, int x2, int y2, std::uint8_t colour);

    std::vector<std::uint8_t> pixels_;
    std::array<std::uint8_t, kColours> palette_{};
};

}  // namespace velmo
