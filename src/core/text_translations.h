// Every message the game can show, in the game's Japanese and in English: one table for the
// game's English texts, the window's help overlay and any other front end that explains them.
#pragma once

#include <span>
#include <string_view>

namespace velmo {

enum class TextLanguage { japanese, english };

struct Translation {
    // Where the game shows the message, in a few English words.
    std::string_view where;
    // The message as the game prints it, in UTF-8.
    std::string_view japanese;
    // Its English, in ASCII, never wider on the text screen than the Japanese (a full-width
    // character takes two cells, an ASCII one one), so it fits in the Japanese text's cells.
    std::string_view english;
};

namespace translation {
// The game's texts by name; a text printed in two parts around a number is two entries.
extern const Translation menuTitle;
extern const Translation menuType1;
extern const Translation menuType2;
extern const Translation menuType3;
extern const Translation menuPrompt;
extern const Translation reelWeight;
extern const Translation demoSwitch;
extern const Translation medalCaption;
extern const Translation congratulations;
extern const Translation bigBonusOrdinal;
extern const Translation outOfMedals;
extern const Translation playAgain;
}  // namespace translation

// All of them in the order the player meets them: the menu, the notices of the keys, the
// cabinet, the bonus, the farewell and the fault reports.
std::span<const Translation> translations();

// The fault reports' entries, a part of translations().
std::span<const Translation> faultTranslations();

// The English of a fault report's message as faultMessage() gives it (UTF-8); the message
// itself when the table has no entry for it.
std::string_view englishFaultMessage(std::string_view japanese);

// The cells a text takes on the text screen: two for each full-width character, one for the rest.
int screenCells(std::string_view utf8);

}  // namespace velmo
