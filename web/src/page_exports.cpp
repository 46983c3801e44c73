// What the page's JavaScript asks of the program while the game runs: where the picture goes,
// and the game's messages with their English for the page's own help.
#include <emscripten.h>

#include <string>

#include "core/text_translations.h"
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

// Every message the game can show, a line each as "WHERE\tJAPANESE\tENGLISH", in UTF-8.
EMSCRIPTEN_KEEPALIVE const char* velmo_help_messages() {
    static const std::string lines = [] {
        std::string text;
        for (const velmo::Translation& message : velmo::translations()) {
            text.append(message.where).append("\t").append(message.japanese).append("\t");
            text.append(message.english).append("\n");
        }
        return text;
    }();
    return lines.c_str();
}

}  // extern "C"
