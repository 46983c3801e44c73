// The screen's words for the page's live region: told to the page whenever they change.
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace velmo {

class PageWords {
public:
    // At each new picture of the screen.
    void follow(const TextScreen& text);

private:
    std::string told_;
    bool any_ = false;
};

}  // namespace velmo
