// Fitting the picture into the window.
#include "realtime/picture_layout.h"

#include <algorithm>

#include "host_output/compositor.h"

namespace velmo {
namespace {

// The picture's shape: 640 by 400 square pixels, or 640 by 480 for the monitor's 4:3.
constexpr int kMonitorHeight = 480;

// Works out window sizes and the picture's place in an output area, from a shape 640 wide and 400
// or 480 high. The window keeps the size asked for if that fits the usable area less the window's
// frame, and is shrunk otherwise. The picture is scaled to its area and centred there.
int shapeHeight(bool monitorAspect) {
    return monitorAspect ? kMonitorHeight : kFrameHeight;
}

}  // namespace

WindowSize initialWindowSize(int scale, bool monitorAspect) {
    return {kFrameWidth * scale, shapeHeight(monitorAspect) * scale};
}

WindowSize fittingWindow(int scale, bool monitorAspect, bool wholeFactors, int usableWidth,
                         int usableHeight, int frameWidth, int frameHeight) {
    const WindowSize asked = initialWindowSize(scale, monitorAspect);
    const int roomWidth = usableWidth - frameWidth;
    const int roomHeight = usableHeight - frameHeight;
    if (asked.width <= roomWidth && asked.height <= roomHeight) return asked;
    if (wholeFactors) {
        // Stops above 1, because scale 1 is the answer below whether it fits or not.
        for (int smaller = scale - 1; smaller > 1; --smaller) {
            const WindowSize size = initialWindowSize(smaller, monitorAspect);
            if (size.width <= roomWidth && size.height <= roomHeight) return size;
        }
        return initialWindowSize(1, monitorAspect);
    }
    // Half size is the floor, so that even a negative room gives a usable window.
    const WindowSize half{kFrameWidth / 2, shapeHeight(monitorAspect) / 2};
    const PictureRect fit = fitPicture(std::max(roomWidth, half.width),
                                       std::max(roomHeight, half.height), monitorAspect);
    return {std::max(fit.width, half.width), std::max(fit.height, half.height)};
}

PictureRect fitPicture(int outputWidth, int outputHeight, bool monitorAspect, bool wholeFactors) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    if (wholeFactors) {
        // The smaller quotient fits both ways: 1920 by 1080 at 4:3 gives min(3, 2) = 2, a picture
        // of 1280 by 960 at (320, 60). An output smaller than the picture still gets factor 1, and
        // negative offsets then cut it evenly.
        const int factor = std::max(
            1, std::min(outputWidth / kFrameWidth, outputHeight / shapeHeight(monitorAspect)));
        PictureRect rect{0, 0, kFrameWidth * factor, shapeHeight(monitorAspect) * factor};
        rect.x = (outputWidth - rect.width) / 2;
        rect.y = (outputHeight - rect.height) / 2;
        return rect;
    }
    const long long shapeW = kFrameWidth;
    const long long shapeH = shapeHeight(monitorAspect);
    PictureRect rect;
    // Compares the two shapes by cross-multiplying, in long long so the products have room. For
    // 1920 by 1080 and 640 by 400, 768,000 exceeds 691,200, so the height decides: 1728 by 1080 at
    // x = 96.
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
