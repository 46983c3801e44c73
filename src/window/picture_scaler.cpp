// Nearest pixels for whole factors, sharp scaling otherwise, one axis at a time.
#include "window/picture_scaler.h"

#include <algorithm>
#include <cmath>

#include "host_output/compositor.h"

namespace velmo {
namespace {

// a + (b - a) × weight / 256 for each of the three channels of 0x00RRGGBB.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t redBlue =
        (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const std::uint32_t green =
        (((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return redBlue | green;
}

}  // namespace

PictureRect changedArea(const std::uint32_t* before, const std::uint32_t* after) {
    int top = kFrameHeight, bottom = -1, left = kFrameWidth, right = -1;
    for (int y = 0; y < kFrameHeight; ++y) {
        const std::uint32_t* a = before + y * kFrameWidth;
        const std::uint32_t* b = after + y * kFrameWidth;
        if (std::equal(a, a + kFrameWidth, b)) continue;
        top = std::min(top, y);
        bottom = y;
        int x = 0;
        while (a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = kFrameWidth - 1;
        while (a[x] == b[x]) --x;
        right = std::max(right, x);
    }
    if (bottom < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

PictureScaler::PictureScaler(int width, int height)
    : columns_(taps(kFrameWidth, std::max(width, 1))),
      rows_(taps(kFrameHeight, std::max(height, 1))) {}

std::vector<PictureScaler::Tap> PictureScaler::taps(int from, int to) {
    std::vector<Tap> out(static_cast<std::size_t>(to));
    // Sharp scaling: pixel for pixel to the largest whole multiple `factor` not above the size,
    // then linear from there, so only the seams between the picture's pixels are blended.
    const int factor = std::max(to / from, 1);
    const int between = from * factor;
    for (int d = 0; d < to; ++d) {
        Tap& tap = out[static_cast<std::size_t>(d)];
        if (to == between) {
            tap.first = d / factor;
            continue;
        }
        // The centre of the scaled pixel, in the pixels of the whole multiple.
        const double at = std::clamp((d + 0.5) * between / to - 0.5, 0.0, between - 1.0);
        const int near = static_cast<int>(std::floor(at));
        tap.first = near / factor;
        if ((near + 1) / factor == tap.first || near + 1 >= between) continue;
        tap.weight = static_cast<int>(std::lround((at - near) * 256));
        if (tap.weight == 256) {
            ++tap.first;
            tap.weight = 0;
        }
    }
    return out;
}

// The scaled pixels [begin, end) that take a colour from the picture's [low, high).
void PictureScaler::span(const std::vector<Tap>& taps, int low, int high, int& begin, int& end) {
    const int n = static_cast<int>(taps.size());
    begin = 0;
    while (begin < n) {
        const Tap& t = taps[static_cast<std::size_t>(begin)];
        if (t.first >= low || (t.weight > 0 && t.first + 1 >= low)) break;
        ++begin;
    }
    end = begin;
    while (end < n && taps[static_cast<std::size_t>(end)].first < high) ++end;
}

PictureRect PictureScaler::reach(const PictureRect& source) const {
    if (source.empty()) return {};
    int x0, x1, y0, y1;
    span(columns_, source.x, source.x + source.width, x0, x1);
    span(rows_, source.y, source.y + source.height, y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void PictureScaler::draw(const std::uint32_t* picture, const PictureRect& area, std::uint32_t* out,
                         int pitch) const {
    for (int y = area.y; y < area.y + area.height; ++y) {
        const Tap& row = rows_[static_cast<std::size_t>(y)];
        const std::uint32_t* upper = picture + row.first * kFrameWidth;
        const std::uint32_t* lower = row.weight > 0 ? upper + kFrameWidth : upper;
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Tap& column = columns_[static_cast<std::size_t>(x)];
            const int next = column.weight > 0 ? 1 : 0;
            const std::uint32_t top =
                blend(upper[column.first], upper[column.first + next], column.weight);
            const std::uint32_t bottom =
                row.weight > 0
                    ? blend(lower[column.first], lower[column.first + next], column.weight)
                    : top;
            line[x] = blend(top, bottom, row.weight);
        }
    }
}

}  // namespace velmo
