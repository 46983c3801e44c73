// What the page's JavaScript asks of the program while the game runs: the game's messages with
// their English for the page's own help.
#include <emscripten.h>

#include <string>

#include "core/text_translations.h"

extern "C" {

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
