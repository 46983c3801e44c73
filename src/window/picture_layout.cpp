// Fitting the picture into the window.
#include "window/picture_layout.h"

#include "host_output/compositor.h"

namespace velmo {
namespace {

// The picture's shape: 640 by 400 square pixels, or 640 by 480 for the monitor's 4:3.
constexpr int kMonitorHeight = 480;

// Works out the first window's size and the largest centred rectangle of the picture's shape that
// an output can hold.
int shapeHeight(bool monitorAspect) {
    return monitorAspect ? kMonitorHeight : kFrameHeight;
}

}  // namespace

WindowSize initialWindowSize(int scale, bool monitorAspect) {
    return {kFrameWidth * scale, shapeHeight(monitorAspect) * scale};
}

PictureRect fitPicture(int outputWidth, int outputHeight, bool monitorAspect) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    const long long shapeW = kFrameWidth;
    const long long shapeH = shapeHeight(monitorAspect);
    PictureRect rect;
    // Compares the two shapes by cross-multiplying, in long long so large outputs do not overflow.
    // With a height of 400, 1000x600 gives 400000 against 384000, so the height limits: 960x600,
    // at x = 20.
    if (outputWidth * shapeH <= outputHeight * shapeW) {
        rect.width = outputWidth;
        rect.height = static_cast<int>(outputWidth * shapeH / shapeW);
    } else {
        rect.height = outputHeight;
        rect.width = static_cast<int>(outputHeight * shapeW / shapeH);
    }
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

}  // namespace velmo
