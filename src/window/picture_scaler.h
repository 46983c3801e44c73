// Scaling the 640x400 picture to the size it has in the window: pixel for pixel along an axis
// scaled by a whole factor; along one that is not, pixel for pixel to the largest whole multiple
// and then linear (sharp scaling), so that only the seams between pixels are smoothed. Only the
// part of the window that a changed part of the picture reaches is redrawn.
#pragma once

#include <cstdint>
#include <vector>

#include "realtime/picture_layout.h"

namespace velmo {

// The smallest area holding every pixel in which two frames of kFramePixels differ.
PictureRect changedArea(const std::uint32_t* before, const std::uint32_t* after);

class PictureScaler {
public:
    // To a picture of width by height pixels (both at least 1).
    PictureScaler(int width, int height);

    int width() const { return static_cast<int>(columns_.size()); }
    int height() const { return static_cast<int>(rows_.size()); }

    // The part of the scaled picture that depends on `source`, an area of the 640x400 one.
    PictureRect reach(const PictureRect& source) const;

    // Writes the pixels of `area` (of the scaled picture) from the 640x400 `picture` into
    // `out`, where the scaled picture's pixel (x, y) is out[y * pitch + x].
    void draw(const std::uint32_t* picture, const PictureRect& area, std::uint32_t* out,
              int pitch) const;

private:
    // Where a scaled pixel takes its colour along one axis: from `first`, blended with the
    // next pixel by weight/256.
    struct Tap {
        int first = 0;
        int weight = 0;
    };
    static std::vector<Tap> taps(int from, int to);
    static void span(const std::vector<Tap>& taps, int low, int high, int& begin, int& end);

    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};

}  // namespace velmo
