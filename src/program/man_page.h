// The man page of velmorantix, --man: the game's own options and every command's section.
#pragma once

#include <string>

namespace velmo {

// The whole page in troff for section 6 of the manual.
std::string manPageText();

}  // namespace velmo
