// The game's own texts, as the Shift-JIS bytes the text screen shows: in the game's Japanese, or
// in English padded with spaces to the same cells, so the cabinet keeps its layout and every
// print costs the same program time.
#pragma once

#include <string>

#include "core/text_translations.h"

namespace velmo::texts {

const std::string& menuTitle(TextLanguage language);
const std::string& menuType1(TextLanguage language);
const std::string& menuType2(TextLanguage language);
const std::string& menuType3(TextLanguage language);
const std::string& menuPrompt(TextLanguage language);
const std::string& reelWeight(TextLanguage language);       // followed by the new weight
const std::string& demoSwitch(TextLanguage language);       // followed by ON or OFF
const std::string& congratulations(TextLanguage language);  // followed by the big bonus count
const std::string& bigBonusOrdinal(TextLanguage language);
const std::string& outOfMedals(TextLanguage language);
const std::string& playAgain(TextLanguage language);
const std::string& medalCaption(TextLanguage language);
// English already, in full-width letters: the same in both languages.
const std::string& playThreeMedalsOnly();
const std::string& title();
const std::string& ellipsis();
const std::string& fullWidthSpace();

// A translation's text in a language: its Japanese in Shift-JIS, or its English padded with
// spaces to the cells of the Japanese.
std::string inLanguage(const Translation& text, TextLanguage language);

}  // namespace velmo::texts
