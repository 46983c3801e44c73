// Reading the locale's name from the environment; no locale is set up or needed for it.
#include "window/locale_language.h"

#include <cstdlib>
#include <string_view>

namespace velmo {

bool japaneseLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value) continue;
        const std::string_view name(value);
        // The language is the name's start, up to its territory, codeset or modifier.
        return name.substr(0, name.find_first_of("_.@")) == "ja";
    }
    return false;
}

bool japaneseLocaleHere() {
    return japaneseLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace velmo
