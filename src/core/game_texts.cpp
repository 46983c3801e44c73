// The game's texts, taken from the table of translations and converted once to Shift-JIS.
#include "core/game_texts.h"

#include "platform/shift_jis.h"

namespace velmo::texts {

// Padding can add to the English but not shorten it: a text wider than its Japanese comes back
// whole. The Japanese of medalCaption is five full-width characters, 10 cells, so "Coins" gets
// five spaces. Its byte count can stand for its width because the English is ASCII.
std::string inLanguage(const Translation& text, TextLanguage language) {
    if (language == TextLanguage::japanese) return shiftJisFromUtf8(text.japanese);
    std::string english(text.english);
    const auto cells = static_cast<std::size_t>(screenCells(text.japanese));
    if (english.size() < cells) english.append(cells - english.size(), ' ');
    return english;
}

// One name serves as both the accessor and its entry in translation, so the two must be spelled
// alike. The first call converts both languages, whichever is asked for; later calls return the
// same two strings, so the references stay good until the program's statics are destroyed.
#define VELMO_TRANSLATED_TEXT(name)                                                                \
    const std::string& name(TextLanguage language) {                                               \
        static const std::string japanese = inLanguage(translation::name, TextLanguage::japanese); \
        static const std::string english = inLanguage(translation::name, TextLanguage::english);   \
        return language == TextLanguage::english ? english : japanese;                             \
    }

VELMO_TRANSLATED_TEXT(menuTitle)
VELMO_TRANSLATED_TEXT(menuType1)
VELMO_TRANSLATED_TEXT(menuType2)
VELMO_TRANSLATED_TEXT(menuType3)
VELMO_TRANSLATED_TEXT(menuPrompt)
VELMO_TRANSLATED_TEXT(reelWeight)
VELMO_TRANSLATED_TEXT(demoSwitch)
VELMO_TRANSLATED_TEXT(congratulations)
VELMO_TRANSLATED_TEXT(bigBonusOrdinal)
VELMO_TRANSLATED_TEXT(outOfMedals)
VELMO_TRANSLATED_TEXT(playAgain)
VELMO_TRANSLATED_TEXT(medalCaption)

#undef VELMO_TRANSLATED_TEXT

#define VELMO_TEXT(name, utf8)                                  \
    const std::string& name() {                                 \
        static const std::string text = shiftJisFromUtf8(utf8); \
        return text;                                            \
    }

VELMO_TEXT(playThreeMedalsOnly, "ＰＬＡＹ　３　ＭＥＤＡＬＳ　ＯＮＬＹ")
VELMO_TEXT(title, "ＶＥＬＭＯＲＡＮＴＩＸ")
VELMO_TEXT(ellipsis, "…")
VELMO_TEXT(fullWidthSpace, "　")

#undef VELMO_TEXT

}  // namespace velmo::texts
