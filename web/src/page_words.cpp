// Telling the page the screen's words.
#include "page_words.h"

#include "page_bridge.h"
#include "realtime/screen_words.h"

namespace velmo {

void PageWords::follow(const TextScreen& text) {
    std::string lines = screenWordsLines(readScreenWords(text));
    if (any_ && lines == told_) return;
    any_ = true;
    told_ = std::move(lines);
    velmo_screen_words(told_.c_str());
}

}  // namespace velmo
