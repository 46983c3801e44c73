// What the page's JavaScript asks of the program while the game runs: where the picture goes.
#include <emscripten.h>

#include "realtime/picture_layout.h"

extern "C" {

// The picture's place in a page area of that size, as the window fits it: written to `out` as
// x, y, width, height.
EMSCRIPTEN_KEEPALIVE void velmo_fit_picture(int width, int height, int monitorAspect, int* out) {
    const velmo::PictureRect rect = velmo::fitPicture(width, height, monitorAspect != 0);
    out[0] = rect.x;
    out[1] = rect.y;
    out[2] = rect.width;
    out[3] = rect.height;
}

}  // extern "C"
