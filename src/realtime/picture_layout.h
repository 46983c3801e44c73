// Where the 640x400 picture goes in the window: as large as fits, centred, at its own shape or
// at the 4:3 shape of the PC-98's monitor.
#pragma once

namespace velmo {

// A rectangle of pixels: the picture's place in the window, or a part of the picture.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window's size and place on the desktop when it is not fullscreen.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window's first size for a scale of 1 or more.
WindowSize initialWindowSize(int scale, bool monitorAspect);

// The first window for a scale, made smaller when it does not fit in a usable desktop area of
// that size with `frameWidth` and `frameHeight` for the window's borders and title bar: the
// largest whole scale that fits with `wholeFactors`, else the largest size at the picture's shape
// that fits (at least half the picture's size).
WindowSize fittingWindow(int scale, bool monitorAspect, bool wholeFactors, int usableWidth,
                         int usableHeight, int frameWidth, int frameHeight);

// The picture's place in an output of that size (nothing when the output is empty): as large as
// fits at its shape, or with `wholeFactors` the largest whole multiple that fits (the shape's
// height for 4:3 rounded to whole pixels), and the picture at its smallest when nothing fits.
PictureRect fitPicture(int outputWidth, int outputHeight, bool monitorAspect,
                       bool wholeFactors = false);

}  // namespace velmo
