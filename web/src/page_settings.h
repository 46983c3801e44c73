// The player's settings the page gives the program from its address (the volume): one the
// program cannot use is left out, so that the game plays on at its default, and the page says so.
#pragma once

#include <string>
#include <vector>

namespace velmo {

// Takes each player's setting with a value the program cannot use out of `arguments` (the
// page's command line); for each, a line that says what was left out and what the game plays
// with instead: "volume=loud ignored: volume must be a whole number from 0 to 100; using 50".
std::vector<std::string> dropUnusableSettings(std::vector<std::string>& arguments);

}  // namespace velmo
