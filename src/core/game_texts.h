// The game's own texts, as the Shift-JIS bytes the text screen shows.
#pragma once

#include <string>

namespace velmo::texts {

const std::string& menuTitle();
const std::string& menuType1();
const std::string& menuType2();
const std::string& menuType3();
const std::string& menuPrompt();
const std::string& reelWeight();       // followed by the new weight as a number
const std::string& demoSwitch();       // followed by ON or OFF
const std::string& congratulations();  // followed by the big bonus count
const std::string& bigBonusOrdinal();
const std::string& outOfMedals();
const std::string& playAgain();
const std::string& playThreeMedalsOnly();
const std::string& title();
const std::string& medalCaption();
const std::string& ellipsis();
const std::string& fullWidthSpace();

}  // namespace velmo::texts
