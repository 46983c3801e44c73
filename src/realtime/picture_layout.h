// Where the 640x400 picture goes in the window: as large as fits, centred, at its own shape or
// at the 4:3 shape of the PC-98's monitor.
#pragma once

namespace velmo {

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The window's first size for a scale of 1 or more.
WindowSize initialWindowSize(int scale, bool monitorAspect);

// The picture's place in an output of that size (nothing when the output is empty).
PictureRect fitPicture(int outputWidth, int outputHeight, bool monitorAspect);

}  // namespace velmo
