// Drawing on the graphics screen: patterned Bresenham lines, boxes, filled boxes, the border fill
// and the palette.
#include "platform/graphics_screen.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/fault.h"

namespace velmo {

namespace {

std::uint8_t checkedColour(int colour) {
    if (colour < 0 || colour >= GraphicsScreen::kColours) {
        raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::GraphicsColourOutOfRange);
    }
    return static_cast<std::uint8_t>(colour);
}

// Whether the pattern sets the step-th pixel of a line: bit 15 first, repeating every 16.
bool patternBit(std::uint16_t pattern, int step) {
    return (pattern >> (15 - step % 16)) & 1;
}

}  // namespace

GraphicsScreen::GraphicsScreen() : pixels_(static_cast<std::size_t>(kWidth * kHeight), 0) {
    for (int entry = 0; entry < kColours; ++entry) {
        palette_[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(entry);
    }
}

void GraphicsScreen::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
}

void GraphicsScreen::drawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape,
                              std::uint16_t pattern) {
    const std::uint8_t index = checkedColour(colour);
    switch (shape) {
        case LineShape::line:
            line(x1, y1, x2, y2, index, pattern);
            return;
        case LineShape::box:
            line(x1, y1, x2, y1, index, pattern);
            line(x1, y2, x2, y2, index, pattern);
            line(x1, y1, x1, y2, index, pattern);
            line(x2, y1, x2, y2, index, pattern);
            return;
        case LineShape::filledBox:
            filledBox(x1, y1, x2, y2, index);
            return;
    }
    // A shape value outside the three named ones.
    raiseFault(FaultCode::ArgumentOutOfRange, FaultPlace::LineShapeUnknown);
}

void GraphicsScreen::line(int x1, int y1, int x2, int y2, std::uint8_t colour,
                          std::uint16_t pattern) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (int step = 0;; ++step) {
        if (patternBit(pattern, step) && onScreen(x1, y1)) pixels_[index(x1, y1)] = colour;
        if (x1 == x2 && y1 == y2) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

void GraphicsScreen::filledBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kHeight - 1);
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) {
        auto rowStart = pixels_.begin() + static_cast<std::ptrdiff_t>(index(left, y));
        std::fill(rowStart, rowStart + (right - left + 1), colour);
    }
}

void GraphicsScreen::paint(int x, int y, int fillColour, int borderColour) {
    const std::uint8_t fill = checkedColour(fillColour);
    const std::uint8_t border = checkedColour(borderColour);
    if (!onScreen(x, y)) return;

    // Scanline fill with an explicit stack of seeds, so even a whole-screen area needs no deep
    // recursion. `done` marks filled pixels, since the fill colour may already be in the area.
    std::vector<std::uint8_t> done(pixels_.size(), 0);
    const auto open = [&](int px, int py) {
        const std::size_t at = index(px, py);
        return !done[at] && pixels_[at] != border;
    };
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (!open(sx, sy)) continue;
        int left = sx;
        while (left > 0 && open(left - 1, sy)) --left;
        int right = sx;
        while (right < kWidth - 1 && open(right + 1, sy)) ++right;
        for (int px = left; px <= right; ++px) {
            pixels_[index(px, sy)] = fill;
            done[index(px, sy)] = 1;
        }
        // One seed for every run of open pixels in the rows above and below the span.
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= kHeight) continue;
            for (int px = left; px <= right; ++px) {
                if (open(px, ny) && (px == left || !open(px - 1, ny))) seeds.emplace_back(px, ny);
            }
        }
    }
}

void GraphicsScreen::setPalette(int entry, int colour) {
    const std::uint8_t slot = checkedColour(entry);
    palette_[slot] = checkedColour(colour);
}

}  // namespace velmo
